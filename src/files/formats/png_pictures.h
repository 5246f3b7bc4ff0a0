// What the PNG decoders share (libpng's in png_format.cpp, and stb_image's
// for the browser build in stb/): the test that a file is a PNG, the walk
// over its chunks that both make before they decode (so that both refuse
// the same damaged files), the memory budget, the numbering of the colours
// of a grey or RGB picture, and the palette entries a picture leaves unused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/formats/byte_source.h"
#include "files/formats/indexed_picture.h"

// The PNG signature and a well-formed IHDR chunk after it (length 13, its
// type, its CRC): the first png_header_bytes bytes of every PNG file.
constexpr std::size_t png_header_bytes = 33;
bool is_png(std::span<const std::uint8_t> first_bytes);

// The CRC-32 of PNG chunks.
std::uint32_t png_crc(const std::uint8_t* bytes, std::size_t n);

inline std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

constexpr int png_indexed_colour_type = 3;

// What the walk over the chunks found.
struct png_layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    bool interlaced = false;
    bool has_palette = false;
    std::uint32_t palette_bytes = 0;   // of the PLTE chunk
    std::uint8_t palette[768] = {};    // its first 256 entries, 8-bit components
};

// Walks the chunks from the signature to IEND, reading the source from its
// start, and checks what libpng checks of them: the signature and IHDR first,
// the IHDR fields, chunk names of letters, the CRC of every critical chunk,
// no unknown critical chunk, one PLTE (of whole entries, at most 256, before
// the image data in an indexed picture), image data, IEND. False with the
// reason for a damaged file. When image_data is given, the data of the first
// run of IDAT chunks is gathered into it, at most png_gathered_bytes of it,
// and where in it each of those chunks (but empty ones) begins goes to
// chunk_starts.
struct png_gathered {
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> chunk_starts;
};
bool walk_png_chunks(byte_source& source, png_layout& layout, std::string& why, png_gathered* image_data = nullptr);
constexpr std::size_t png_gathered_bytes = 32u << 20;
constexpr std::size_t png_gathered_chunks = 1u << 20;

// The rows a decoder reads: every row of an interlaced picture (its passes
// cover the whole picture), else as many as the page shows.
std::uint32_t png_rows_needed(const png_layout& layout);

// The bytes of image data that those rows take once inflated, each row with
// its filter byte.
std::uint64_t png_data_bytes(const png_layout& layout);

// The bytes of the last of those rows (of the last pass of an interlaced
// picture), its filter byte included.
std::uint64_t png_last_row_bytes(const png_layout& layout);

// A picture is opened only when the rows needed fit the budget both decoders
// keep (stb_image holds them whole): at most png_budget_pixels pixels and
// png_budget_bytes of inflated data.
constexpr std::uint64_t png_budget_pixels = 1u << 22;
constexpr std::uint64_t png_budget_bytes = 16u << 20;
bool png_too_big_to_open(const png_layout& layout);

// Numbers the colours of picture.width x picture.height RGB pixels (rows of
// row_bytes from rgb) in order of first appearance: the numbers go to
// picture.pixels (sized already), the colours, divided by 4, to its palette.
// False when there are more than 256 colours; else how many in used.
bool number_rgb_colours(const std::uint8_t* rgb, std::size_t row_bytes, indexed_picture& picture, int& used);

// Entries from used on take built-in palette 1's colours, so that a picture
// of few colours leaves the panel its colours.
void fill_unused_entries(palette_table& palette, int used);
