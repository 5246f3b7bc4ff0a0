// The built-in font: 256 glyphs of 5x5 cells, 25 bytes each (row by row),
// 1 for ink. Glyph k, row r, column c is byte 25k + 5r + c.
#pragma once

#include <array>
#include <cstdint>

using font_table = std::array<std::uint8_t, 256 * 25>;

extern const font_table font_glyphs;
