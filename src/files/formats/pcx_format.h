// PCX files: version 5, one plane of 8 bits, run-length encoded, with the
// 256-colour palette (8-bit components) after a 0Ch marker at the end.
//
// The writer always writes the whole 320x200 picture. The reader is split
// in two so that the open command can ask its question in between: the
// probe says whether the file looks like an 8-bit image, then the decoder
// reads the top-left 320x200 part of a picture of any size. Decoding gives
// the caller the picture and palette only with the result loaded.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/formats/format_result.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

constexpr std::size_t pcx_header_bytes = 128;

struct pcx_header {
    std::uint8_t manufacturer = 0, version = 0, encoding = 0, bits_per_pixel = 0;
    std::int16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    std::uint8_t planes = 0;
    std::uint16_t bytes_per_line = 0;
};

struct pcx_probe {
    bool palette_marker = false;   // 0Ch 769 bytes before the end; else ask "not an 8-bit image"
    bool header_read = false;      // the 128-byte header is there (header is valid)
    pcx_header header;
    bool too_big = false;          // xmax > 320 or ymax > 200: loads, reported as too big
};

// The whole file: header, rows of runs of at most 63 that never cross a row
// end (a value of C0h or more always as a run), 0Ch, the palette times 4.
std::vector<std::uint8_t> encode_pcx(const std::uint8_t* picture, const palette_table& palette);

// created, cannot_create or write_failed.
format_result write_pcx(const char* name, const std::uint8_t* picture, const palette_table& palette);

// cannot_open; not_this_format when the first byte is not 0Ah; else loaded,
// with probe filled in. The decoder checks everything again.
format_result probe_pcx_bytes(std::span<const std::uint8_t> file, pcx_probe& probe);
format_result probe_pcx(const char* name, pcx_probe& probe);

// Decodes rows of planes x bytes-per-line bytes, ymax - ymin + 1 of them,
// from offset 128 up to the palette marker (to the end of a file without
// one); a
// run that crosses a row end goes on in the next row; columns from 320 and
// rows from 200 are dropped, the rest of the picture is 0; the palette is the
// last 768 bytes of the file, divided by 4. Results: loaded (probe.too_big
// says which message), cannot_open, not_this_format (first byte), read_failed
// (shorter than the header and a palette, 0 bytes per row, ymax < ymin, or
// data that ends before the last row).
format_result decode_pcx(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette,
                         pcx_probe& probe);
format_result read_pcx(const char* name, page_handle picture, palette_table& palette, pcx_probe& probe);
