// What the PNG decoders share (libpng's in png_format.cpp, and stb_image's
// for the browser build in stb/): the size limit, and the numbering of the
// colours of a grey or RGB picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/formats/indexed_picture.h"

// Pictures beyond this are refused before anything is allocated for them.
constexpr std::uint64_t max_png_pixels = 1u << 26;

// Numbers the colours of picture.width x picture.height RGB pixels (rows of
// row_bytes from rgb) in order of first appearance: the numbers go to
// picture.pixels (sized already), the colours, divided by 4, to its palette.
// False when there are more than 256 colours.
bool number_rgb_colours(const std::uint8_t* rgb, std::size_t row_bytes, indexed_picture& picture);
