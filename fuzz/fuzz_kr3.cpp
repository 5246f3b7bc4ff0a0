// Fuzzes the KR3 reader; a loaded picture must read back the same.
#include "files/formats/picture_formats.h"
#include "fuzz_support.h"

// Feeds one input to decode_kr3 and checks the outputs whatever the result; a loaded picture is
// then encoded, decoded again and compared in pixels and palette.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_outputs out;
    format_result result = decode_kr3(input(data, size), out.picture.data(), out.palette);
    check_outputs(result, out);
    if (result == format_result::loaded) {
        // Separate buffers keep the first result intact for the comparison.
        reader_outputs back;
        std::vector<std::uint8_t> again = encode_kr3(out.picture.data(), out.palette);
        require(decode_kr3(again, back.picture.data(), back.palette) == format_result::loaded);
        require(back.picture == out.picture && back.palette == out.palette);
    }
    return 0;
}
