// PNG in memory through libpng, for the converter: 8-bit indexed PNGs out,
// pictures of at most 256 colours in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vdu/palette.h"

// A picture as the converter carries it: palette indexes in rows of
// `width`, and a palette of 6-bit components.
struct indexed_picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    palette_table palette{};
};

// An 8-bit indexed PNG with 256 palette entries widened to 8 bits.
std::vector<std::uint8_t> encode_png(const indexed_picture& picture);

// True when bytes begin with the PNG signature.
bool is_png(const std::vector<std::uint8_t>& bytes);

// Decodes an indexed, grey or RGB PNG (alpha dropped, 16-bit components cut
// to 8) of at most 256 colours; components are divided by 4. Indexed PNGs
// keep their indexes; other pictures get their colours numbered in order of
// first appearance. False, with why in `error`, for anything else.
bool decode_png(const std::vector<std::uint8_t>& bytes, indexed_picture& picture, std::string& error);
