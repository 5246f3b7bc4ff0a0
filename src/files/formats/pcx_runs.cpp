// The run-length codes of PCX pixel data, eight bytes at a time where no run is near.
#include "files/formats/pcx_runs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int row_pixels = 320;
constexpr int rows_in_page = 200;
constexpr std::uint64_t page_pixels = row_pixels * rows_in_page;

constexpr std::uint64_t every_byte = 0x0101010101010101ull;
constexpr std::uint64_t top_bits = 0x8080808080808080ull;
constexpr std::uint64_t low_bits = ~top_bits;

// Eight bytes as they lie in memory, for comparing with other such words.
std::uint64_t eight_bytes(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t swapped_bytes(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int k = 0; k < 8; ++k) r |= ((v >> (8 * k)) & 0xFF) << (56 - 8 * k);
    return r;
}

// Eight bytes with byte k at bits 8k..8k+7, whatever the machine's byte order.
std::uint64_t eight_bytes_in_order(const std::uint8_t* p) {
    const std::uint64_t v = eight_bytes(p);
    return std::endian::native == std::endian::little ? v : swapped_bytes(v);
}

bool has_zero_byte(std::uint64_t v) { return ((v - every_byte) & ~v & top_bits) != 0; }

// Which bytes (in order) are at least C0h, as bits 0..7: byte k to bit k.
unsigned marked_bytes(std::uint64_t v) {
    return static_cast<unsigned>(((v & (v << 1) & top_bits) >> 7) * 0x0102040810204080ull >> 56);
}

// Top bit of each byte (in order) whose low six bits are not 000001: of a
// marker, one that is not C1h, the code of a single pixel.
std::uint64_t not_single_markers(std::uint64_t v) {
    return (((v & 0x3F3F3F3F3F3F3F3Full) ^ every_byte) + low_bits) & top_bits;
}

constexpr std::uint8_t sixteen_markers[16] = {0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1,
                                              0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1};

// How many pixels from p on have the colour of p, at most 63 and never more
// than left, the pixels to the end of the row.
int run_length(const std::uint8_t* p, int left) {
    const std::uint8_t c = p[0];
    const int limit = std::min(63, left);
    const std::uint64_t all_c = every_byte * c;
    int count = 1;
    while (count + 8 <= limit && eight_bytes(p + count) == all_c) count += 8;
    while (count < limit && p[count] == c) ++count;
    return count;
}

// How eight bytes decode when none is the marker of a run, by which of them
// are C0h and above. Read from the left, such a byte is a marker unless it
// follows a marker (then it is that marker's value). When the byte before the
// eight was a marker, the first byte is its value: the eight decode as if
// the first were below C0h. The bytes that are not markers are the pixels;
// markers never touch, so the pixels lie in at most four stretches, each
// copied as eight bytes to its place among the pixels (later stretches
// write over what an earlier one wrote past its end; spare stretches repeat
// the last one).
struct eight_codes {
    std::uint64_t marker_tops;   // top bit of each marker byte
    std::uint8_t first[4];       // the first byte of each stretch
    std::uint8_t place[4];       // where each stretch goes among the pixels
    std::uint8_t pixels;         // how many of the eight are pixels
    std::uint8_t ends_on_marker;
    std::uint8_t pixels_before[8];   // pixels among the bytes before byte k
};

constexpr auto eight_codes_table = [] {
    std::array<eight_codes, 256> table{};
    for (int marked = 0; marked < 256; ++marked) {
        eight_codes& e = table[marked];
        bool previous = false;
        int stretches = 0, pixels = 0;
        bool in_stretch = false;
        for (int k = 0; k < 8; ++k) {
            const bool marker = ((marked >> k) & 1) != 0 && !previous;
            previous = marker;
            e.pixels_before[k] = static_cast<std::uint8_t>(pixels);
            if (marker) {
                e.marker_tops |= 0x80ull << (8 * k);
                in_stretch = false;
                continue;
            }
            if (!in_stretch) {
                e.first[stretches] = static_cast<std::uint8_t>(k);
                e.place[stretches] = static_cast<std::uint8_t>(pixels);
                ++stretches;
                in_stretch = true;
            }
            ++pixels;
        }
        // The table is made while compiling: were there ever five, this call
        // of a function that is not constexpr would stop the build.
        if (stretches > 4) std::abort();
        for (int j = stretches; j < 4; ++j) {
            e.first[j] = e.first[stretches - 1];
            e.place[j] = e.place[stretches - 1];
        }
        e.pixels = static_cast<std::uint8_t>(pixels);
        e.ends_on_marker = previous;
    }
    return table;
}();

}  // namespace

std::uint8_t* code_pcx_rows(const std::uint8_t* picture, std::uint8_t* out) {
    for (int y = 0; y < rows_in_page; ++y) {
        const std::uint8_t* const row = picture + y * row_pixels;
        const std::uint8_t* const row_end = row + row_pixels;
        const std::uint8_t* p = row;
        while (p < row_end) {
            // Eight pixels, none like the one after it (the ninth still in
            // the row): eight single codes. C1h bytes are laid down first;
            // each value then goes to its place, a value of C0h and above one
            // place further on, behind a C1h.
            if (row_end - p >= 9 && !has_zero_byte(eight_bytes(p) ^ eight_bytes(p + 1))) {
                std::memcpy(out, sixteen_markers, sizeof sixteen_markers);
                std::size_t at = 0;
#pragma GCC unroll 8
                for (int k = 0; k < 8; ++k) {
                    const std::uint8_t c = p[k];
                    at += c >= 0xC0;
                    out[at++] = c;
                }
                out += at;
                p += 8;
                continue;
            }
            if (row_end - p >= 2 && p[1] == p[0]) {
                const int count = run_length(p, static_cast<int>(row_end - p));
                out[0] = static_cast<std::uint8_t>(0xC0 + count);
                out[1] = p[0];
                out += 2;
                p += count;
            } else {
                const bool marked = p[0] >= 0xC0;
                out[0] = marked ? std::uint8_t{0xC1} : p[0];
                out[1] = p[0];
                out += 1 + marked;
                ++p;
            }
        }
    }
    return out;
}

void put_pixels(pcx_rows& rows, std::uint32_t count, std::uint8_t value) {
    const std::uint64_t n = std::min<std::uint64_t>(count, rows.total - rows.position);
    if (rows.row_bytes == row_pixels) {
        if (rows.position < page_pixels)
            std::memset(rows.pixels + rows.position, value, std::min<std::uint64_t>(n, page_pixels - rows.position));
    } else {
        for (std::uint64_t p = rows.position, end = rows.position + n; p < end;) {
            const std::uint64_t y = p / rows.row_bytes, x = p % rows.row_bytes;
            const std::uint64_t span = std::min<std::uint64_t>(end - p, rows.row_bytes - x);
            if (y < rows_in_page && x < row_pixels)
                std::memset(rows.pixels + y * row_pixels + x, value, std::min<std::uint64_t>(span, row_pixels - x));
            p += span;
        }
    }
    rows.position += n;
}

void decode_page_rows(pcx_rows& rows, const std::uint8_t*& in, const std::uint8_t* end) {
    const std::uint64_t stop = std::min<std::uint64_t>(rows.total, page_pixels);
    if (rows.row_bytes != row_pixels || rows.position >= stop) return;
    std::uint8_t* const out = rows.pixels;
    std::uint64_t position = rows.position;
    const std::uint8_t* at = in;
    unsigned after_marker = 0;   // the byte before at is a C1h marker
    for (;;) {
        // Eight bytes put at most eight pixels, so this many blocks fit; a
        // stretch is copied as eight bytes, which may reach 7 bytes past a block.
        const std::ptrdiff_t readable = end - at - 7;
        auto blocks = static_cast<std::size_t>(
            std::min<std::uint64_t>(readable > 0 ? readable / 8 : 0, (stop - position) / 8));
        if (blocks == 0) break;
        for (; blocks > 0; --blocks) {
            const std::uint64_t bytes = eight_bytes_in_order(at);
            const eight_codes& e = eight_codes_table[marked_bytes(bytes) & ~after_marker];
            std::uint8_t* const o = out + position;
            for (int j = 0; j < 4; ++j) std::memcpy(o + e.place[j], at + e.first[j], 8);
            const std::uint64_t runs = e.marker_tops & not_single_markers(bytes);
            if (runs != 0) {
                // The pixels before the first marker of a run are in place.
                const int first = std::countr_zero(runs) / 8;
                position += e.pixels_before[first];
                at += first;
                after_marker = 0;
                break;
            }
            position += e.pixels;
            at += 8;
            after_marker = e.ends_on_marker;
        }
        if (blocks == 0) continue;
        // A run; its value lies within the bytes read ahead.
        rows.position = position;
        put_pixels(rows, at[0] & 0x3Fu, at[1]);
        position = rows.position;
        at += 2;
        if (position >= stop) break;
    }
    // A marker read last is given back: its value lies beyond.
    at -= after_marker;
    rows.position = position;
    in = at;
}
