// The run-length codes of PCX pixel data, coded and decoded by loops made for
// speed. A code is a byte below C0h (one pixel of that value) or C0h + n
// followed by the value (n pixels of it, n 0..63). Single pixels, the codes
// of a busy picture, are handled eight at a time without a branch on the
// data; runs take the slower path.
#pragma once

#include <cstddef>
#include <cstdint>

// Codes the 200 rows of a 320x200 picture into out (room for 128000 bytes):
// runs of at most 63 that never cross a row end, a value of C0h or more
// always as a run. Returns the end of what was written.
std::uint8_t* code_pcx_rows(const std::uint8_t* picture, std::uint8_t* out);

// The rows of a file laid end to end, and the place of the next pixel in them.
struct pcx_rows {
    std::uint8_t* pixels;    // the 320x200 picture, and room for 8 bytes more
    std::uint32_t row_bytes;
    std::uint64_t total;     // rows x row bytes
    std::uint64_t position;
};

// Puts count pixels of value at the position. A run that reaches the end of
// a row goes on in the next one and stops at the end of the last row;
// columns from 320 and rows from 200 are dropped.
void put_pixels(pcx_rows& rows, std::uint32_t count, std::uint8_t value);

// Decodes whole codes from [in, end) while the rows are as wide as the page
// and the position inside it, moving in and the position on. It stops up to
// 15 bytes short of the end of the input and 8 pixels short of the page,
// which the caller decodes on its checked path. The pixels from the start
// position on are written in order without a gap; the few bytes after the
// new position (up to 8 past the picture) may hold anything.
void decode_page_rows(pcx_rows& rows, const std::uint8_t*& in, const std::uint8_t* end);
