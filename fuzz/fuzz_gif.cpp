// Fuzzes a GIF reader (giflib's in fuzz_gif, stb_image's for the browser
// build in fuzz_gif_stb, both from this source): a picture it accepts is its
// screen's size in pixels with a palette of 6-bit components; a damaged file
// always comes with a reason, and a refused file leaves the picture alone.
#include "files/formats/gif_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    indexed_picture picture;
    std::string why;
    gif_result result = decode_gif(input(data, size), picture, why);
    if (result != gif_result::decoded) {
        require(result != gif_result::damaged || !why.empty());
        require(picture.pixels.empty());
        return 0;
    }
    require(picture.width > 0 && picture.height > 0);
    require(std::uint64_t(picture.width) * std::uint64_t(picture.height) <= max_gif_pixels);
    require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    for (std::uint8_t c : picture.palette) require(c <= 63);
    return 0;
}
