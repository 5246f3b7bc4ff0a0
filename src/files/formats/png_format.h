// PNG in memory through libpng: 8-bit indexed PNGs out, pictures of at most
// 256 colours in. One decoder serves the open command and kurel-convert;
// libpng's own errors and warnings never reach a terminal, they come back
// as text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/formats/indexed_picture.h"

// An 8-bit indexed PNG with 256 palette entries widened to 8 bits.
std::vector<std::uint8_t> encode_png(const indexed_picture& picture);

// True when bytes begin with the PNG signature.
bool is_png(std::span<const std::uint8_t> bytes);

enum class png_result {
    decoded,
    damaged,            // not a readable PNG: cut, corrupt, or no PNG at all
    too_many_colours,   // a grey or RGB picture of more than 256 colours
    too_large,          // more pixels than any picture is decoded for
};

// Decodes an indexed, grey or RGB PNG (alpha dropped, 16-bit components cut
// to 8) of at most 256 colours; components are divided by 4. Indexed PNGs
// keep their indexes; other pictures get their colours numbered in order of
// first appearance. picture is set only when decoded; for a damaged file,
// why holds libpng's reason.
png_result decode_png(std::span<const std::uint8_t> bytes, indexed_picture& picture, std::string& why);
