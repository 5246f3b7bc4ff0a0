// Fuzzes the browser build's PNG reader (stb_image's): a picture it accepts
// has as many pixels as its size says and a palette of 6-bit components; a
// damaged file always comes with a reason.
#include "files/formats/png_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    indexed_picture picture;
    std::string why;
    png_result result = decode_png(bytes, picture, why);
    if (result != png_result::decoded) {
        require(result != png_result::damaged || !why.empty());
        require(picture.pixels.empty());
        return 0;
    }
    require(picture.width > 0 && picture.height > 0);
    require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    for (std::uint8_t c : picture.palette) require(c <= 63);
    return 0;
}
