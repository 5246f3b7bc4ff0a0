// Palette files: exactly the 768-byte palette block, 256 entries of R, G, B
// (0..63), entry 0 first; no header. Bytes after the first 768 are ignored.
#pragma once

#include <cstdint>
#include <span>

#include "files/formats/format_result.h"
#include "vdu/palette.h"

constexpr std::size_t palette_file_bytes = 768;

// A palette as it enters the program: the 768 components, each cut to its
// low 6 bits, as the DAC keeps them.
void take_palette(const std::uint8_t* components, palette_table& palette);

// A 6-bit component as an 8-bit one, the way the display shows it.
inline std::uint8_t widened_component(std::uint8_t v) {
    return static_cast<std::uint8_t>(((v & 0x3F) << 2) | ((v & 0x3F) >> 4));
}

// created, cannot_create or write_failed; writes the palette as it is.
format_result write_palette_file(const char* name, const palette_table& palette);

// loaded, cannot_open, or read_failed for a file shorter than 768 bytes
// (palette unchanged).
format_result decode_palette_file(std::span<const std::uint8_t> file, palette_table& palette);
format_result read_palette_file(const char* name, palette_table& palette);
