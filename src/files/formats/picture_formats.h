// The program's own picture layouts: RAW, KR3, K38 (written and read) and
// BIT, the clipboard picture (read only).
//
// Pictures are 64000 bytes in the page layout; palettes are 768 bytes of
// 6-bit components. Writers take the picture and the palette to write (the
// caller reads the DAC back first where the format asks for that) and save
// safely: the old file stays untouched unless the new one is complete.
// Readers decode into scratch memory and give the caller the picture and
// palette only with the result loaded; on any other result the outputs are
// unchanged. Palette components read from a file are cut to their low 6 bits.
// Each reader and writer opens and closes its file itself, and begins by
// taking any stale pending file status.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/formats/format_result.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

constexpr std::size_t raw_file_bytes = 64768;
constexpr std::size_t kr3_file_bytes = 64792;
constexpr std::size_t k38_header_bytes = 782;

// Whole files, byte for byte as the writers write them.
std::vector<std::uint8_t> encode_raw(const std::uint8_t* picture, const palette_table& palette);
std::vector<std::uint8_t> encode_kr3(const std::uint8_t* picture, const palette_table& palette);
std::vector<std::uint8_t> encode_k38(const std::uint8_t* picture, const palette_table& palette);

// created, cannot_create or write_failed.
format_result write_raw(const char* name, const std::uint8_t* picture, const palette_table& palette);
format_result write_kr3(const char* name, const std::uint8_t* picture, const palette_table& palette);
format_result write_k38(const char* name, const std::uint8_t* picture, const palette_table& palette);

// RAW: loaded, or read_failed for fewer than 64768 bytes. Bytes after the
// palette are ignored.
format_result decode_raw(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette);
format_result read_raw(const char* name, page_handle picture, palette_table& palette);

// KR3: not_this_format unless the file starts with "KRL3_NON"; read_failed
// when shorter than 64792 bytes. Offsets 8 to 21 are never looked at.
format_result decode_kr3(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette);
format_result read_kr3(const char* name, page_handle picture, palette_table& palette);

// K38, with either signature ("K38.99a" 01h, as written, or "K38_99"):
// not_this_format unless the signature, a size of 320x200 and 256 records
// whose indexes follow their places, whose runs stay inside the picture and
// cover every pixel exactly once; read_failed when the file ends before the
// last record.
format_result decode_k38(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette);
format_result read_k38(const char* name, page_handle picture, palette_table& palette);

// The size of the clipboard picture a BIT file gives.
struct clipboard_extent {
    std::int16_t width = 0;      // columns
    std::int16_t last_row = 0;   // rows less one
};

// BIT: not_this_format unless "BMP98n" and a rectangle x1 <= x2 <= 319,
// y1 <= y2 <= 199; read_failed when shorter than its rows and palette. On
// loaded, clipboard is cleared to 0 with the rectangle at its top left.
format_result decode_bit(std::span<const std::uint8_t> file, page_handle clipboard, palette_table& palette,
                         clipboard_extent& extent);
format_result read_bit(const char* name, page_handle clipboard, palette_table& palette,
                       clipboard_extent& extent);
