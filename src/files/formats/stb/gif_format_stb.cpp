// GIF decoding with stb_image, for the build that has no giflib (the
// browser's): the pictures and results of the giflib decoder in
// gif_format.cpp, as gif_format.h describes them; a test holds the two side
// by side.
//
// stb_image reads past the end of a file as zeros and so opens GIFs that
// giflib refuses (cut in half, cut inside a descriptor, an image without
// data): the blocks are walked first (gif_blocks.cpp), as giflib reads them.
// stb_image is then given a GIF of the first image alone, on a screen of the
// same size with a 256-entry table whose entry k is (k, 0, 0), background 0
// and no transparency: each pixel it draws has its index as red and alpha
// 255, and a pixel it never drew keeps alpha 0, which tells of image data
// that ends before the image does (giflib refuses that too). Image data that
// does not begin with a clear code, which giflib takes and stb_image does
// not, is given one.
#include <cstring>
#include <vector>

#include "files/formats/byte_source.h"
#include "files/formats/gif_blocks.h"
#include "files/formats/gif_format.h"
#include "stb_image.h"

namespace {

// The image data of the walk's sub-blocks, one stream of bytes.
std::vector<std::uint8_t> image_data(std::span<const std::uint8_t> bytes, const gif_walk& walk) {
    std::vector<std::uint8_t> data;
    for (std::size_t at = walk.data_at; bytes[at] != 0; at += 1 + bytes[at])
        data.insert(data.end(), bytes.begin() + std::ptrdiff_t(at + 1), bytes.begin() + std::ptrdiff_t(at + 1 + bytes[at]));
    return data;
}

// The same stream of codes behind one clear code, when it has none first.
std::vector<std::uint8_t> with_clear_code_first(std::vector<std::uint8_t> data, int code_size) {
    const int bits = code_size + 1;
    const unsigned clear = 1u << code_size;
    unsigned first = 0;
    for (int b = 0; b < bits; ++b)
        if (std::size_t(b / 8) < data.size() && (data[b / 8] >> (b % 8)) & 1) first |= 1u << b;
    if (first == clear) return data;
    std::vector<std::uint8_t> out((data.size() * 8 + bits + 7) / 8, 0);
    const auto put = [&](std::size_t bit, unsigned value) {
        if (value) out[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    };
    for (int b = 0; b < bits; ++b) put(std::size_t(b), (clear >> b) & 1);
    for (std::size_t b = 0; b < data.size() * 8; ++b) put(b + bits, (data[b / 8] >> (b % 8)) & 1);
    return out;
}

std::vector<std::uint8_t> for_stb_image(std::span<const std::uint8_t> bytes, const gif_walk& walk) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    put_le16(out, static_cast<std::uint16_t>(walk.screen_width));
    put_le16(out, static_cast<std::uint16_t>(walk.screen_height));
    out.insert(out.end(), {0xF7, 0, 0});
    for (int k = 0; k < 256; ++k) out.insert(out.end(), {static_cast<std::uint8_t>(k), 0, 0});
    out.push_back(0x2C);
    for (int v : {walk.left, walk.top, walk.width, walk.height}) put_le16(out, static_cast<std::uint16_t>(v));
    out.push_back(walk.interlaced ? 0x40 : 0);
    out.push_back(static_cast<std::uint8_t>(walk.code_size));
    const std::vector<std::uint8_t> data = with_clear_code_first(image_data(bytes, walk), walk.code_size);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
    }
    out.insert(out.end(), {0, 0x3B});
    return out;
}

}  // namespace

gif_result decode_gif(std::span<const std::uint8_t> bytes, indexed_picture& picture, std::string& why) {
    gif_walk walk;
    if (gif_result walked = walk_gif_blocks(bytes, walk, why); walked != gif_result::decoded) return walked;
    const std::vector<std::uint8_t> input = for_stb_image(bytes, walk);
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(input.data(), static_cast<int>(input.size()), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        why = stbi_failure_reason();
        return gif_result::damaged;
    }
    indexed_picture result;
    start_gif_picture(bytes, walk, result);
    bool complete = width == walk.screen_width && height == walk.screen_height;
    for (int y = walk.top; complete && y < walk.top + walk.height; ++y)
        for (int x = walk.left; x < walk.left + walk.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (rgba[4 * i + 3] == 0) {
                complete = false;
                break;
            }
            result.pixels[i] = rgba[4 * i];
        }
    stbi_image_free(rgba);
    if (!complete) {
        why = "the image data ends early";
        return gif_result::damaged;
    }
    picture = std::move(result);
    return gif_result::decoded;
}
