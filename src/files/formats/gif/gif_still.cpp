// A still GIF in memory, through the frame-by-frame writer.
#include "files/formats/gif_writer.h"

// Codes a single frame by gif_begin, gif_add_frame and gif_end in that order, stopping at the
// first failure. The result is empty then, and for sides outside 1 to 65535.
std::vector<std::uint8_t> encode_gif(const indexed_picture& picture) {
    std::vector<std::uint8_t> out;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 65535 || picture.height > 65535) return out;
    const bool done = gif_begin(static_cast<std::uint16_t>(picture.width), static_cast<std::uint16_t>(picture.height),
                                picture.palette, false) &&
                      gif_add_frame(picture.pixels.data(), picture.palette, 0) && gif_end();
    if (done) gif_take_bytes(out);
    return out;
}
