// Fuzzes the BMP probe and decoder (both kinds of files); a loaded picture
// must survive our own 8-bit encoder and the decoder unchanged.
#include "files/formats/bmp_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bmp_probe probe;
    format_result probed = probe_bmp_bytes(input(data, size), probe);
    reader_outputs out;
    format_result result = decode_bmp(input(data, size), out.picture.data(), out.palette, probe);
    check_outputs(result, out);
    require(probed == format_result::loaded || result == probed);
    if (result == format_result::loaded) {
        reader_outputs back;
        std::vector<std::uint8_t> again = encode_bmp(out.picture.data(), page_width, page_height, out.palette);
        require(decode_bmp(again, back.picture.data(), back.palette, probe) == format_result::loaded);
        require(back.picture == out.picture && back.palette == out.palette);
    }
    return 0;
}
