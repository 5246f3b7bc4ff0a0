// Fuzzes the RAW reader; a loaded picture must write back to the same bytes.
#include "files/formats/picture_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_outputs out;
    format_result result = decode_raw(input(data, size), out.picture.data(), out.palette);
    check_outputs(result, out);
    if (result == format_result::loaded) {
        std::vector<std::uint8_t> again = encode_raw(out.picture.data(), out.palette);
        for (std::size_t i = 0; i < page_bytes; ++i) require(again[i] == data[i]);
    }
    return 0;
}
