// Writes the frames of a frame file as a GIF through the program's GIF
// writer, taking the coded bytes after every frame as the timelapse does.
// Built natively (cgif) and for node with the page's encoder, so the tests
// can hold the two side by side.
//
//   gif_frames FRAMES OUT.gif
//
// FRAMES: width, height (16-bit little-endian), animated (1 byte), the global
// palette (768 6-bit components), then frames to the end: palette (768),
// delay (16-bit, hundredths), width x height indexes.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/formats/gif_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gif_frames FRAMES OUT.gif\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) return 2;
    std::vector<std::uint8_t> bytes;
    for (int c; (c = std::fgetc(in)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(in);
    if (bytes.size() < 5 + 768) return 2;
    const std::uint16_t width = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    const std::uint16_t height = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
    const bool animated = bytes[4] != 0;
    palette_table palette;
    std::size_t at = 5;
    std::copy_n(bytes.begin() + at, 768, palette.begin());
    at += 768;
    std::vector<std::uint8_t> out;
    if (!gif_begin(width, height, palette, animated)) return 1;
    const std::size_t frame_bytes = 768 + 2 + static_cast<std::size_t>(width) * height;
    while (at + frame_bytes <= bytes.size()) {
        std::copy_n(bytes.begin() + at, 768, palette.begin());
        const std::uint16_t delay = static_cast<std::uint16_t>(bytes[at + 768] | bytes[at + 769] << 8);
        if (!gif_add_frame(bytes.data() + at + 770, palette, delay)) return 1;
        gif_take_bytes(out);
        at += frame_bytes;
    }
    if (!gif_end()) return 1;
    gif_take_bytes(out);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) return 1;
    return 0;
}
