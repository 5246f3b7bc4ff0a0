// Fuzzes the K38 reader; a picture it accepts must encode and decode to
// itself.
#include "files/formats/picture_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_outputs out;
    format_result result = decode_k38(input(data, size), out.picture.data(), out.palette);
    check_outputs(result, out);
    if (result == format_result::loaded) {
        reader_outputs back;
        std::vector<std::uint8_t> again = encode_k38(out.picture.data(), out.palette);
        require(decode_k38(again, back.picture.data(), back.palette) == format_result::loaded);
        require(back.picture == out.picture && back.palette == out.palette);
    }
    return 0;
}
