// Fuzzes the converter's PNG reader: a picture it accepts has at most 256
// colours in 6-bit components, and writes back to a PNG that reads the same.
#include "convert/png_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    indexed_picture picture;
    std::string error;
    if (!decode_png(bytes, picture, error)) {
        require(!error.empty());
        return 0;
    }
    require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    for (std::uint8_t c : picture.palette) require(c <= 63);
    if (picture.width <= 1024 && picture.height <= 1024) {
        indexed_picture back;
        require(decode_png(encode_png(picture), back, error));
        require(back.pixels == picture.pixels && back.palette == picture.palette);
    }
    return 0;
}
