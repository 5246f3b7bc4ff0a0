// PNG through libpng: 8-bit indexed PNGs out, pictures of at most 256
// colours in, read from a file as they are decoded or from memory. One
// decoder serves the open command and kurel-convert; libpng's own errors and
// warnings never reach a terminal, they come back as text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/formats/byte_source.h"
#include "files/formats/indexed_picture.h"
#include "files/formats/png_pictures.h"
#include "files/formats/png_writing.h"

// An 8-bit indexed PNG of the picture, with the palette chosen (png_writing.h)
// widened to 8 bits.
std::vector<std::uint8_t> encode_png(const indexed_picture& picture, png_palette palette = png_palette::used);

enum class png_result {
    decoded,
    damaged,            // not a readable PNG: cut, corrupt, or no PNG at all
    too_many_colours,   // a grey or RGB picture of more than 256 colours
    too_large,          // more than a decoder's budget (png_too_big_to_open)
};

// Decodes an indexed, grey or RGB PNG (alpha dropped, 16-bit components cut
// to 8) into its top-left part of at most a page: a larger picture comes
// with picture.cut, and of a picture that is not interlaced only the rows
// the page shows are read. Components are divided by 4. Indexed PNGs keep
// their indexes; other pictures get their colours numbered in order of first
// appearance (at most 256 in the part); the palette entries the picture does
// not use are built-in palette 1's. picture is set only when decoded; for a
// damaged file, why holds the reason.
png_result decode_png(byte_source& source, indexed_picture& picture, std::string& why);

inline png_result decode_png(std::span<const std::uint8_t> bytes, indexed_picture& picture, std::string& why) {
    byte_source source = memory_source(bytes);
    return decode_png(source, picture, why);
}
