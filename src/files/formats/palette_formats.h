// The palette files other tools trade, in memory: GIMP palettes (.gpl),
// JASC-PAL text, Adobe colour tables (.act) and hex lists (.hex, one RRGGBB
// a line), besides the program's own 768-byte palette file. Their 8-bit
// components become the palette's 6-bit ones divided by 4, and are written
// widened as the display widens them, so a palette written and read again
// is the same; a file of fewer than 256 colours leaves the rest black.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vdu/palette.h"

enum class palette_format { own, gpl, jasc, act, hex };

// The palette format of an input, by its header ("GIMP Palette",
// "JASC-PAL"), else by its name: .act of 768 or 772 bytes, .hex, and a .pal
// too short for a RAW picture (the program's own palette file). False for
// any other file.
bool palette_format_of(const std::string& name, std::span<const std::uint8_t> bytes, palette_format& format);

// False (palette unchanged, why says what is wrong) for a file that is not
// of the format, has more than 256 colours or a component out of range.
bool decode_palette(palette_format format, std::span<const std::uint8_t> bytes, palette_table& palette,
                    std::string& why);

// The 256 entries in the format.
std::vector<std::uint8_t> encode_palette(palette_format format, const palette_table& palette);
