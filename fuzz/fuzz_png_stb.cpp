// Fuzzes the browser build's PNG reader (stb_image's), as it is given a
// file and with the CRCs of its chunks made right: a picture it accepts is
// at most a page, has as many pixels as its size says and a palette of
// 6-bit components; a damaged file always comes with a reason.
#include "files/formats/png_format.h"
#include "fuzz_support.h"
#include "png_fuzz_support.h"

namespace {

void decode_one(std::span<const std::uint8_t> bytes) {
    indexed_picture picture;
    std::string why;
    png_result result = decode_png(bytes, picture, why);
    if (result != png_result::decoded) {
        require(result != png_result::damaged || !why.empty());
        require(picture.pixels.empty());
        return;
    }
    require(picture.width > 0 && picture.height > 0);
    require(picture.width <= page_width && picture.height <= page_height);
    require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    for (std::uint8_t c : picture.palette) require(c <= 63);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    decode_one({data, size});
    decode_one(with_crcs_right({data, size}));
    return 0;
}
