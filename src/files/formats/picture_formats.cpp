// RAW, KR3, K38 and BIT: encoders, checked decoders, and the file-level
// readers and writers on top of them.
#include "files/formats/picture_formats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "files/formats/byte_source.h"
#include "files/formats/palette_file.h"

namespace {

constexpr char kr3_magic[] = "KRL3_NON";
constexpr char k38_magic[] = "K38.99a\x01";
constexpr char k38_old_magic[] = "K38_99";
constexpr char bit_magic[] = "BMP98n";
constexpr std::size_t picture_bytes = page_bytes;
constexpr std::size_t palette_bytes = 768;

void put_bytes(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t n) {
    out.insert(out.end(), bytes, bytes + n);
}

void put_text(std::vector<std::uint8_t>& out, const char* text, std::size_t n) {
    put_bytes(out, reinterpret_cast<const std::uint8_t*>(text), n);
}

// Reads the picture and the palette that follows it at offset.
format_result decode_picture_then_palette(byte_source& source, std::uint64_t offset,
                                          std::uint64_t palette_offset, page_handle picture,
                                          palette_table& palette) {
    std::vector<std::uint8_t> pixels(picture_bytes);
    std::array<std::uint8_t, palette_bytes> components;
    if (!source_read_exact(source, offset, pixels.data(), picture_bytes) ||
        !source_read_exact(source, palette_offset, components.data(), palette_bytes))
        return format_result::read_failed;
    std::memcpy(picture, pixels.data(), picture_bytes);
    take_palette(components.data(), palette);
    return format_result::loaded;
}

format_result decode_raw_source(byte_source& source, page_handle picture, palette_table& palette) {
    return decode_picture_then_palette(source, 0, picture_bytes, picture, palette);
}

format_result decode_kr3_source(byte_source& source, page_handle picture, palette_table& palette) {
    std::uint8_t magic[8];
    if (!source_read_exact(source, 0, magic, 8)) return format_result::read_failed;
    if (std::memcmp(magic, kr3_magic, 8) != 0) return format_result::not_this_format;
    return decode_picture_then_palette(source, 22, 64024, picture, palette);
}

// One record's runs, checked against the coverage of every record so far.
// False when the layout is broken (a run of 0, a run past the end, a pixel
// covered twice, data that does not end with the runs).
bool decode_k38_runs(const std::uint8_t* data, std::size_t n, std::uint8_t index, std::uint8_t* pixels,
                     std::vector<std::uint8_t>& covered) {
    if (n < 3) return false;
    std::uint32_t position = le16(data);
    std::size_t at = 2;
    bool inside = true;
    while (at < n) {
        std::uint32_t length = data[at++];
        if (length == 0xFF) {
            if (at + 2 > n) return false;
            length = le16(data + at);
            at += 2;
        }
        if (length == 0 || position + length > picture_bytes) return false;
        if (inside && length < 16) {
            for (std::uint32_t p = position; p < position + length; ++p) {
                if (covered[p]) return false;
                covered[p] = 1;
                pixels[p] = index;
            }
        } else if (inside) {
            // Long runs as blocks.
            if (std::memchr(covered.data() + position, 1, length) != nullptr) return false;
            std::memset(covered.data() + position, 1, length);
            std::memset(pixels + position, index, length);
        }
        position += length;
        inside = !inside;
    }
    return position == picture_bytes;
}

format_result decode_k38_source(byte_source& source, page_handle picture, palette_table& palette) {
    std::uint8_t header[k38_header_bytes];
    std::size_t got = source_read(source, 0, header, k38_header_bytes);
    bool new_magic = got >= 8 && std::memcmp(header, k38_magic, 8) == 0;
    bool old_magic = got >= 6 && std::memcmp(header, k38_old_magic, 6) == 0;
    if (!new_magic && !old_magic) return got < 8 ? format_result::read_failed : format_result::not_this_format;
    if (got < k38_header_bytes) return format_result::read_failed;
    if (le16(header + 8) != page_width || le16(header + 10) != page_height) return format_result::not_this_format;

    std::vector<std::uint8_t> pixels(picture_bytes);
    std::vector<std::uint8_t> covered(picture_bytes, 0);
    std::vector<std::uint8_t> data;
    byte_stream stream = stream_from(source, k38_header_bytes);
    for (int index = 0; index < 256; ++index) {
        std::uint8_t record[3];
        if (!stream_bytes(stream, record, 3)) return format_result::read_failed;
        if (record[0] != index) return format_result::not_this_format;
        std::size_t n = le16(record + 1);
        if (n == 0) continue;
        data.resize(n);
        if (!stream_bytes(stream, data.data(), n)) return format_result::read_failed;
        if (!decode_k38_runs(data.data(), n, static_cast<std::uint8_t>(index), pixels.data(), covered))
            return format_result::not_this_format;
    }
    if (source.failed) return format_result::read_failed;
    if (std::find(covered.begin(), covered.end(), 0) != covered.end()) return format_result::not_this_format;
    std::memcpy(picture, pixels.data(), picture_bytes);
    take_palette(header + 12, palette);
    return format_result::loaded;
}

format_result decode_bit_source(byte_source& source, page_handle clipboard, palette_table& palette,
                                clipboard_extent& extent) {
    std::uint8_t header[16];
    std::size_t got = source_read(source, 0, header, sizeof header);
    if (got < 6) return format_result::read_failed;
    if (std::memcmp(header, bit_magic, 6) != 0) return format_result::not_this_format;
    if (got < sizeof header) return format_result::read_failed;
    std::uint16_t x1 = le16(header + 8), y1 = le16(header + 10), x2 = le16(header + 12), y2 = le16(header + 14);
    // The rectangle must be a part of a 320x200 picture.
    if (x1 > x2 || y1 > y2 || x2 >= page_width || y2 >= page_height) return format_result::not_this_format;
    std::size_t width = x2 - x1 + 1u, height = y2 - y1 + 1u;

    std::vector<std::uint8_t> rows(width * height);
    std::array<std::uint8_t, palette_bytes> components;
    if (!source_read_exact(source, 16, rows.data(), rows.size()) ||
        !source_read_exact(source, 16 + rows.size(), components.data(), palette_bytes))
        return format_result::read_failed;
    std::memset(clipboard, 0, picture_bytes);
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(clipboard + y * page_width, rows.data() + y * width, width);
    take_palette(components.data(), palette);
    extent.width = static_cast<std::int16_t>(width);
    extent.last_row = static_cast<std::int16_t>(height - 1);
    return format_result::loaded;
}

}  // namespace

// ---------------------------------------------------------------- encoders

std::vector<std::uint8_t> encode_raw(const std::uint8_t* picture, const palette_table& palette) {
    std::vector<std::uint8_t> out;
    out.reserve(raw_file_bytes);
    put_bytes(out, picture, picture_bytes);
    put_bytes(out, palette.data(), palette_bytes);
    return out;
}

std::vector<std::uint8_t> encode_kr3(const std::uint8_t* picture, const palette_table& palette) {
    std::vector<std::uint8_t> out;
    out.reserve(kr3_file_bytes);
    put_text(out, kr3_magic, 8);
    put_le16(out, 64006);   // the bytes from offset 18 to the end of the zero word
    for (std::uint16_t v : {0, 0, 319, 199, 319, 199}) put_le16(out, v);
    put_bytes(out, picture, picture_bytes);
    put_le16(out, 0);
    put_bytes(out, palette.data(), palette_bytes);
    return out;
}

namespace {

// The bytes of a K38 run length: one below 255, else FFh and 2 more.
std::uint32_t run_bytes(std::uint32_t length) { return length < 255 ? 1 : 3; }

// Writes a run length at `at` and moves on past it. Three bytes are always
// written: what lies past a short length is written over later.
void put_run_over(std::uint8_t*& at, std::uint32_t length) {
    const bool wide = length >= 255;
    at[0] = wide ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(length);
    at[1] = static_cast<std::uint8_t>(length);
    at[2] = static_cast<std::uint8_t>(length >> 8);
    at += 1 + 2 * wide;
}

// Eight pixels from q on, as they lie in memory.
std::uint64_t eight_pixels(const std::uint8_t* picture, std::uint32_t q) {
    std::uint64_t v;
    std::memcpy(&v, picture + q, 8);
    return v;
}

// Where the stretch of equal pixels from p ends, eight at a time while it can.
std::uint32_t stretch_end(const std::uint8_t* picture, std::uint32_t p) {
    const std::uint8_t index = picture[p];
    const std::uint64_t all = 0x0101010101010101ull * index;
    std::uint32_t q = p + 1;
    while (q + 8 <= picture_bytes && eight_pixels(picture, q) == all) q += 8;
    while (q < picture_bytes && picture[q] == index) ++q;
    return q;
}

// Eight pixels from p, none like the one after it (the ninth still in the
// picture): eight stretches of one pixel each.
bool eight_single_pixels(const std::uint8_t* picture, std::uint32_t p) {
    if (p + 9 > picture_bytes) return false;
    const std::uint64_t v = eight_pixels(picture, p) ^ eight_pixels(picture, p + 1);
    return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) == 0;
}

// The end of an index's last stretch before its first: a gap from it is
// always written wide, as FFh and the 2 low bytes of the gap, which are the
// stretch's position. So the first stretch needs no case of its own: its
// code starts one byte early, where the record's head is written afterwards,
// and its count is one byte too many.
constexpr std::uint32_t not_yet = 0x80000000u;

// Four bytes, the lowest first, whatever the machine's byte order.
void put_le32_over(std::uint8_t* to, std::uint32_t v) {
    if constexpr (std::endian::native != std::endian::little)
        v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    std::memcpy(to, &v, 4);
}

// The runs of every record, found stretch by stretch: what the first pass
// counts and the second writes.
struct k38_runs {
    std::array<std::uint32_t, 256> end_of_last;
    std::array<std::uint32_t, 256> sizes{};
    std::array<std::uint8_t*, 256> at{};   // where the record goes on

    // A stretch from p to q: the gap since the index's last stretch, then the stretch.
    template <bool write>
    void stretch(std::uint8_t index, std::uint32_t p, std::uint32_t q) {
        const std::uint32_t gap = p - end_of_last[index];
        end_of_last[index] = q;
        if constexpr (!write) {
            sizes[index] += run_bytes(gap) + run_bytes(q - p);
        } else {
            put_run_over(at[index], gap);
            put_run_over(at[index], q - p);
        }
    }

    // A stretch of one pixel, the common case of a busy picture, without a
    // branch on the data: the gap, then a run of 1.
    template <bool write>
    void single_pixel(std::uint8_t index, std::uint32_t p) {
        const std::uint32_t gap = p - end_of_last[index];
        end_of_last[index] = p + 1;
        const bool wide = gap >= 255;
        if constexpr (!write) {
            sizes[index] += 2 + 2 * wide;
        } else {
            // Gap and run as four bytes, the first in the lowest: gap, 1; or
            // FFh, the gap in 2 bytes, 1.
            const std::uint32_t code = wide ? 0x010000FFu | gap << 8 : gap | 0x100u;
            std::uint8_t*& to = at[index];
            put_le32_over(to, code);
            to += 2 + 2 * wide;
        }
    }

    template <bool write>
    void go_over(const std::uint8_t* picture) {
        end_of_last.fill(not_yet);
        for (std::uint32_t p = 0; p < picture_bytes;) {
            if (eight_single_pixels(picture, p)) {
                for (int k = 0; k < 8; ++k) single_pixel<write>(picture[p + k], p + k);
                p += 8;
                continue;
            }
            const std::uint32_t q = stretch_end(picture, p);
            stretch<write>(picture[p], p, q);
            p = q;
        }
    }

    bool seen(int index) const { return end_of_last[index] != not_yet; }
};

}  // namespace

// Each record's runs are the alternating stretches of its index and of other
// indexes from its first position to the end. They are found in passes over
// the picture's stretches of equal pixels: every stretch is one run of its
// own index, and the gap since that index's previous stretch is a run of
// others. The first pass finds how long every record is; the second writes
// the runs into their places in the file.
std::vector<std::uint8_t> encode_k38(const std::uint8_t* picture, const palette_table& palette) {
    k38_runs runs;
    runs.go_over<false>(picture);
    std::size_t total = k38_header_bytes;
    for (int index = 0; index < 256; ++index) {
        if (runs.seen(index)) {
            const std::uint32_t last = runs.end_of_last[index];
            runs.sizes[index] += (last < picture_bytes ? run_bytes(picture_bytes - last) : 0) - 1;
        }
        total += 3 + runs.sizes[index];
    }

    // Two spare bytes take what the last record's last run writes past it.
    std::vector<std::uint8_t> out(total + 2);
    std::memcpy(out.data(), k38_magic, 8);
    out[8] = page_width & 0xFF;
    out[9] = page_width >> 8;
    out[10] = page_height & 0xFF;
    out[11] = page_height >> 8;
    std::memcpy(out.data() + 12, palette.data(), palette_bytes);   // then the zero word
    std::uint8_t* record = out.data() + k38_header_bytes;
    for (int index = 0; index < 256; ++index) {
        runs.at[index] = record + 2;   // the first code starts a byte early
        record += 3 + runs.sizes[index];
    }
    runs.go_over<true>(picture);
    // In order, so that what a record's last run writes past it falls on the
    // next record's head, written after it.
    record = out.data() + k38_header_bytes;
    for (int index = 0; index < 256; ++index) {
        const std::uint32_t size = runs.sizes[index];   // at most 64002
        record[0] = static_cast<std::uint8_t>(index);
        record[1] = static_cast<std::uint8_t>(size);
        record[2] = static_cast<std::uint8_t>(size >> 8);
        const std::uint32_t last = runs.end_of_last[index];
        if (runs.seen(index) && last < picture_bytes) put_run_over(runs.at[index], picture_bytes - last);
        record += 3 + size;
    }
    out.resize(total);
    return out;
}

format_result write_raw(const char* name, const std::uint8_t* picture, const palette_table& palette) {
    return write_file_bytes(name, encode_raw(picture, palette));
}

format_result write_kr3(const char* name, const std::uint8_t* picture, const palette_table& palette) {
    return write_file_bytes(name, encode_kr3(picture, palette));
}

format_result write_k38(const char* name, const std::uint8_t* picture, const palette_table& palette) {
    return write_file_bytes(name, encode_k38(picture, palette));
}

// ---------------------------------------------------------------- decoders

format_result decode_raw(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette) {
    byte_source source = memory_source(file);
    return decode_raw_source(source, picture, palette);
}

format_result decode_kr3(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette) {
    byte_source source = memory_source(file);
    return decode_kr3_source(source, picture, palette);
}

format_result decode_k38(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette) {
    byte_source source = memory_source(file);
    return decode_k38_source(source, picture, palette);
}

format_result decode_bit(std::span<const std::uint8_t> file, page_handle clipboard, palette_table& palette,
                         clipboard_extent& extent) {
    byte_source source = memory_source(file);
    return decode_bit_source(source, clipboard, palette, extent);
}

format_result read_raw(const char* name, page_handle picture, palette_table& palette) {
    return decode_named_file(name, [&](byte_source& source) {
        return decode_raw_source(source, picture, palette);
    });
}

format_result read_kr3(const char* name, page_handle picture, palette_table& palette) {
    return decode_named_file(name, [&](byte_source& source) {
        return decode_kr3_source(source, picture, palette);
    });
}

format_result read_k38(const char* name, page_handle picture, palette_table& palette) {
    return decode_named_file(name, [&](byte_source& source) {
        return decode_k38_source(source, picture, palette);
    });
}

format_result read_bit(const char* name, page_handle clipboard, palette_table& palette,
                       clipboard_extent& extent) {
    return decode_named_file(name, [&](byte_source& source) {
        return decode_bit_source(source, clipboard, palette, extent);
    });
}
