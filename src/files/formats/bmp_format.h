// The BMP reader, and an 8-bit BMP encoder for the converter and the tests.
//
// Two kinds of files are read. A bitmap of 8 bits per pixel (a 12-byte core
// header or an information header of 40 bytes or more) is read by its own
// header fields: the palette at 14 + the header size with its colour count
// (0 meaning 256), pixels at the data offset, rows padded to 4 bytes,
// uncompressed or RLE8, bottom row first unless the height is negative.
// Every other file follows the old rule: the palette is 256 entries at 54,
// pixels start at 1078, the row padding P is derived from the file size and
// a size test tells whether the file is an 8-bit bitmap; the open command
// asks "not an 8-bit bmp" when it fails. The probe gives what the command
// needs for its questions and messages, then the decoder reads the top-left
// 320x200 part, the rest of the picture 0. Palette components are divided
// by 4. Decoding gives the caller the picture and palette only with loaded.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/formats/format_result.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

struct bmp_probe {
    bool header_fields = false;      // an 8-bit bitmap read by its header fields
    bool size_test_passed = false;   // other files: false means ask "not an 8-bit bmp"
    std::int32_t width = 0;
    std::int32_t height = 0;         // negative: stored top row first
    std::int64_t padding = 0;        // P of the size test
    bool too_large = false;          // old rule, more than 64320 columns: never loads ("too large")
    bool too_big = false;            // more than 320 columns or 200 rows: loads, reported as too big
};

// cannot_open; not_this_format when the file does not start with "BM", for
// a width or height of 0 or less (a height of 0 for 8-bit bitmaps, whose
// negative heights are top-down), and for a compression other than none or
// RLE8 in an 8-bit bitmap; read_failed when the header is cut short; else
// loaded, with probe filled in.
format_result probe_bmp_bytes(std::span<const std::uint8_t> file, bmp_probe& probe);
format_result probe_bmp(const char* name, bmp_probe& probe);

// Probes again and decodes whatever the size test says (the command asked
// first). loaded (probe.too_big says which message); not_this_format as the
// probe, and for probe.too_large; read_failed when the palette or the rows
// are cut short.
format_result decode_bmp(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette,
                         bmp_probe& probe);
format_result read_bmp(const char* name, page_handle picture, palette_table& palette, bmp_probe& probe);

// An uncompressed 8-bit BMP with a 40-byte header and 256 palette entries
// (components widened to 8 bits as (v << 2) | (v >> 4)) of the top-left
// width x height part of picture (at most 320x200).
std::vector<std::uint8_t> encode_bmp(const std::uint8_t* picture, int width, int height,
                                     const palette_table& palette);
