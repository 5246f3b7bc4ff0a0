// Fuzzes the PNG reader, as it is given a file and with the CRCs of its
// chunks made right: a picture it accepts is at most a page, has at most 256
// colours in 6-bit components, and writes back to a PNG that reads the
// same (with its whole palette: the same indexes and palette; with the
// colours it shows: every pixel the same colour); a damaged file always
// comes with libpng's reason.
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
        return;
    }
    require(picture.width <= page_width && picture.height <= page_height);
    require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    for (std::uint8_t c : picture.palette) require(c <= 63);
    if (picture.width <= 1024 && picture.height <= 1024) {
        indexed_picture back;
        require(decode_png(encode_png(picture, png_palette::whole), back, why) == png_result::decoded);
        require(back.pixels == picture.pixels && back.palette == picture.palette);
        require(decode_png(encode_png(picture, png_palette::used), back, why) == png_result::decoded);
        require(back.pixels.size() == picture.pixels.size());
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            for (int c = 0; c < 3; ++c)
                require(back.palette[3 * back.pixels[i] + c] == picture.palette[3 * picture.pixels[i] + c]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    decode_one({data, size});
    decode_one(with_crcs_right({data, size}));
    return 0;
}
