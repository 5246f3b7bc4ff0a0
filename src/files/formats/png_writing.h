// What the PNG encoders share (zlib's in png_format.cpp, stb_image_write's in
// stb/): the palette a PNG is written with, and its chunks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/formats/indexed_picture.h"

constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Which palette a PNG gets: only the colours its pixels show (each colour
// once, numbered in the order of the lowest index that shows it), the
// smallest file; or all 256 entries and every pixel's own index, so that the
// file converts back to the very same picture and palette.
enum class png_palette { used, whole };

struct png_colours {
    std::array<std::uint8_t, 256> number{};   // each index's entry in the PNG's palette
    std::array<std::uint8_t, 768> rgb{};      // the entries, 8-bit components
    int count = 0;
};

png_colours png_colours_of(const indexed_picture& picture, png_palette palette);

void put_big_endian(std::vector<std::uint8_t>& out, std::uint32_t v);
void put_png_chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t n);
