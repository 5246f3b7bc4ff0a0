// The BMP reader: 8-bit bitmaps by their header fields, other files by the
// old size rule; and an uncompressed 8-bit encoder.
#include "files/formats/bmp_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/formats/byte_source.h"
#include "files/formats/palette_file.h"

namespace {

// Turns BMP data into a page of colour indexes and a 256-colour palette, and writes such pages
// back as BMP bytes. The reading entry points wrap memory or a named file in a byte_source and go
// through probe_source, which fills the caller's bmp_probe and a private bmp_layout. Its
// header_fields flag then picks the route in decode_source: 8-bit files are read by their header,
// as plain rows or RLE8, and others by fixed offsets with row padding worked out from the file
// size. Decoding goes into local buffers, so the caller's picture and palette change only on
// success.
constexpr std::uint32_t old_palette_offset = 54;
// The 54 header bytes plus 256 palette entries of 4 bytes: 54 + 1024 = 1078.
constexpr std::uint32_t old_pixel_offset = 1078;

// The fields of an 8-bit bitmap that the header-field reader needs.
struct bmp_layout {
    std::uint32_t pixel_offset = 0;
    std::uint32_t palette_offset = 0;
    std::uint32_t palette_entries = 0;
    // Becomes 3 for the 12-byte information header, whose palette entries have no fourth byte.
    std::uint32_t entry_bytes = 4;
    std::uint32_t compression = 0;   // 0 none, 1 RLE8
};

// Rounds n / d (d > 0) to the nearest whole number, halves away from zero.
std::int64_t rounded_quotient(std::int64_t n, std::int64_t d) {
    // Division cuts toward zero and the remainder takes the sign of n, so the correction moves
    // away from zero: 7 / 2 gives 3 remainder 1 and becomes 4, and -7 / 2 becomes -4.
    std::int64_t q = n / d, r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
    return q;
}

// Both results are reset first, but a later failure can leave some fields filled, so they count
// only when loaded is returned. Here loaded means that the header made sense; the palette and
// pixels have not been read.
format_result probe_source(byte_source& source, bmp_probe& probe, bmp_layout& layout) {
    probe = bmp_probe{};
    layout = bmp_layout{};
    std::uint8_t h[54] = {};
    std::size_t got = source_read(source, 0, h, sizeof h);
    if (got < 2 || h[0] != 'B' || h[1] != 'M') return got < 2 ? format_result::read_failed : format_result::not_this_format;
    // 26 bytes reach the end of the height field at offset 22, which is the least that either
    // route needs.
    if (got < 26) return format_result::read_failed;
    std::uint32_t info_size = le32(h + 14);
    // The bit count lies at offset 24 in the 12-byte header and at 28 in those of 40 bytes or
    // more. Other sizes give 0 and so take the old rule, as does a depth other than 8.
    std::uint16_t bit_count = info_size == 12 ? le16(h + 24) : info_size >= 40 ? le16(h + 28) : 0;

    if (bit_count == 8) {
        // The number of colours used occupies bytes 46 to 49, the last header field read here.
        if (info_size >= 40 && got < 50) return format_result::read_failed;
        probe.header_fields = true;
        layout.pixel_offset = le32(h + 10);
        layout.palette_offset = 14 + info_size;
        if (info_size == 12) {
            probe.width = le16(h + 18);
            probe.height = le16(h + 20);
            layout.entry_bytes = 3;
            layout.palette_entries = 256;
        } else {
            probe.width = static_cast<std::int32_t>(le32(h + 18));
            // The height is signed: a negative one means that the rows are stored from the top
            // down.
            probe.height = static_cast<std::int32_t>(le32(h + 22));
            layout.compression = le32(h + 30);
            std::uint32_t used = le32(h + 46);
            // A count of 0 stands for the full 256, and larger counts are cut to 256, the most
            // palette_table is filled with.
            layout.palette_entries = used == 0 || used > 256 ? 256 : used;
        }
        // A palette never reaches into the pixels.
        if (layout.pixel_offset > layout.palette_offset)
            layout.palette_entries = std::min<std::uint32_t>(
                layout.palette_entries, (layout.pixel_offset - layout.palette_offset) / layout.entry_bytes);
        // Guarantees the decoders a positive width and at least one row. INT32_MIN is refused
        // because its positive counterpart does not fit in 32 bits.
        if (probe.width <= 0 || probe.height == 0 || probe.height == INT32_MIN || layout.compression > 1)
            return format_result::not_this_format;
        std::int64_t rows = probe.height < 0 ? -std::int64_t(probe.height) : probe.height;
        // Only a report to the caller: a picture larger than the page is still decoded, cropped to
        // the page.
        probe.too_big = probe.width > page_width || rows > page_height;
        return format_result::loaded;
    }

    // The old rule takes the size from the offsets of the 40-byte header, whatever header size the
    // file states.
    probe.width = static_cast<std::int32_t>(le32(h + 18));
    probe.height = static_cast<std::int32_t>(le32(h + 22));
    if (probe.width <= 0 || probe.height <= 0) return format_result::not_this_format;
    // The old rule: the row padding is what the file's size leaves per row.
    std::int64_t extra = std::int64_t(source.length) - std::int64_t(probe.width) * probe.height - old_pixel_offset;
    // For 318 by 200 in a file of 65078 bytes, 65078 - 63600 - 1078 leaves 400 bytes, so 2 per
    // row. A file shorter than its pixels need gives a negative padding.
    probe.padding = rounded_quotient(extra, probe.height);
    // True when the spare bytes divide evenly among the rows. Decoding goes ahead either way; the
    // flag is for the caller.
    probe.size_test_passed = extra % probe.height == 0;
    // Unlike too_big, this limit makes decode_source refuse the file.
    probe.too_large = probe.width > 320 + 64000;
    probe.too_big = probe.width > page_width || probe.height > page_height;
    return format_result::loaded;
}

// Palette entries of blue, green, red (and a fourth byte), each divided by 4;
// entries beyond the file's count are black.
bool read_palette(byte_source& source, std::uint32_t offset, std::uint32_t entries, std::uint32_t entry_bytes,
                  palette_table& palette) {
    std::vector<std::uint8_t> bytes(std::size_t(entries) * entry_bytes);
    // The palette is touched only after the whole block has been read.
    if (!source_read_exact(source, offset, bytes.data(), bytes.size())) return false;
    palette.fill(0);
    for (std::uint32_t k = 0; k < entries; ++k) {
        const std::uint8_t* e = bytes.data() + k * entry_bytes;
        // The file stores blue first and palette_table red first, so the outer components change
        // places; 255 becomes 63.
        palette[3 * k] = e[2] >> 2;
        palette[3 * k + 1] = e[1] >> 2;
        palette[3 * k + 2] = e[0] >> 2;
    }
    return true;
}

bool decode_old_rule(byte_source& source, const bmp_probe& probe, std::uint8_t* pixels) {
    // The bytes to pass over after the kept part of a row: the columns beyond the page plus the
    // padding, with negative padding counted as none. A width of 400 on a 320-wide page with
    // padding 2 skips 82.
    const std::int64_t skip = std::int64_t(probe.width > page_width ? probe.width - page_width : 0) +
                              (probe.padding > 0 ? probe.padding : 0);
    const std::uint32_t kept = std::min<std::int32_t>(probe.width, page_width);
    std::uint64_t at = old_pixel_offset;
    std::uint8_t row[page_width];
    // Each stored row takes at least one byte, so a short file ends the loop soon.
    for (std::int64_t y = probe.height - 1; y >= 0; --y) {
        if (!source_read_exact(source, at, row, kept)) return false;
        // Rows come bottom first, so a picture taller than the page begins with rows that are read
        // but not stored.
        if (y < page_height) std::memcpy(pixels + y * page_width, row, kept);
        at += kept + skip;
    }
    return true;
}

bool decode_uncompressed(byte_source& source, const bmp_probe& probe, const bmp_layout& layout,
                         std::uint8_t* pixels) {
    // Rows are padded to a multiple of 4 bytes: a width of 318 gives 321 / 4 * 4 = 320.
    const std::uint64_t stride = (std::uint64_t(probe.width) + 3) / 4 * 4;
    const std::int64_t rows = probe.height < 0 ? -std::int64_t(probe.height) : probe.height;
    // Checks the full extent before any row is read, even for rows that will be cropped. The last
    // row needs only its pixels, not its padding. The product stays near 2^62 at most, so 64 bits
    // hold it.
    if (layout.pixel_offset + stride * std::uint64_t(rows - 1) + std::uint64_t(probe.width) > source.length)
        return false;
    const std::uint32_t kept = std::min<std::int32_t>(probe.width, page_width);
    for (std::int64_t y = 0; y < std::min<std::int64_t>(rows, page_height); ++y) {
        // Finds the stored row for page row y: in a bottom-up file of 200 rows, page row 0 is
        // stored row 199.
        std::int64_t stored = probe.height < 0 ? y : rows - 1 - y;
        if (!source_read_exact(source, layout.pixel_offset + stride * std::uint64_t(stored), pixels + y * page_width,
                               kept))
            return false;
    }
    return true;
}

// Pixels that the codes jump over or never reach keep what the buffer held, which decode_source
// has set to 0.
bool decode_rle8(byte_source& source, const bmp_probe& probe, const bmp_layout& layout, std::uint8_t* pixels) {
    const std::int64_t rows = probe.height < 0 ? -std::int64_t(probe.height) : probe.height;
    std::int64_t x = 0, row = 0;   // row counts in file order
    auto put = [&](std::uint8_t value) {
        // Values outside the picture or the page are dropped while x still advances, so an
        // overlong run neither wraps into the next row nor writes outside the buffer.
        if (x < probe.width && x < page_width && row < rows) {
            std::int64_t y = probe.height < 0 ? row : rows - 1 - row;
            if (y < page_height) pixels[y * page_width + x] = value;
        }
        ++x;
    };
    byte_stream stream = stream_from(source, layout.pixel_offset);
    std::uint8_t count, value;
    // Ends after the last row even without an end-of-bitmap code. Each round takes at least two
    // bytes, so a file that is cut short ends in the false below.
    while (row < rows) {
        if (!stream_byte(stream, count) || !stream_byte(stream, value)) return false;
        // A count above 0 repeats value: 5, 7 gives five pixels of 7. A count of 0 makes value a
        // command or a literal length.
        if (count > 0) {
            while (count-- > 0) put(value);
        } else if (value == 0) {   // end of line
            x = 0;
            ++row;
        } else if (value == 1) {   // end of bitmap
            return true;
        } else if (value == 2) {   // move right and up
            std::uint8_t dx, dy;
            if (!stream_byte(stream, dx) || !stream_byte(stream, dy)) return false;
            // Both steps are unsigned, so the position only moves on, never back. It may leave the
            // picture, where put drops values and the loop condition ends the work.
            x += dx;
            row += dy;
        } else {                   // value literal bytes, padded to a 16-bit boundary
            for (int i = 0; i < value; ++i) {
                std::uint8_t b;
                if (!stream_byte(stream, b)) return false;
                put(b);
            }
            std::uint8_t pad;
            // An odd literal run is followed by one filler byte: value 3 takes three pixels and
            // one pad. Leaving it unread would shift every later code by a byte.
            if ((value & 1) != 0 && !stream_byte(stream, pad)) return false;
        }
    }
    return true;
}

format_result decode_source(byte_source& source, page_handle picture, palette_table& palette, bmp_probe& probe) {
    bmp_layout layout;
    format_result probed = probe_source(source, probe, layout);
    if (probed != format_result::loaded) return probed;
    if (probe.too_large) return format_result::not_this_format;
    palette_table read;
    // Zeroed, so the parts of the page that a smaller picture does not cover get index 0.
    std::vector<std::uint8_t> pixels(page_bytes, 0);
    bool ok;
    if (probe.header_fields) {
        ok = read_palette(source, layout.palette_offset, layout.palette_entries, layout.entry_bytes, read) &&
             (layout.compression == 1 ? decode_rle8(source, probe, layout, pixels.data())
                                      : decode_uncompressed(source, probe, layout, pixels.data()));
    } else {
        ok = read_palette(source, old_palette_offset, 256, 4, read) && decode_old_rule(source, probe, pixels.data());
    }
    if (!ok || source.failed) return format_result::read_failed;
    // The only place where the caller's picture is written, a whole page at once. probe is filled
    // earlier and can be looked at after a failure too.
    std::memcpy(picture, pixels.data(), page_bytes);
    palette = read;
    return format_result::loaded;
}

}  // namespace

format_result probe_bmp_bytes(std::span<const std::uint8_t> file, bmp_probe& probe) {
    byte_source source = memory_source(file);
    bmp_layout layout;
    return probe_source(source, probe, layout);
}

// Reads the header only, so a caller can learn the size and flags of a file before it lets
// read_bmp replace its picture.
format_result probe_bmp(const char* name, bmp_probe& probe) {
    return decode_named_file(name, [&](byte_source& source) {
        bmp_layout layout;
        return probe_source(source, probe, layout);
    });
}

format_result decode_bmp(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette,
                         bmp_probe& probe) {
    byte_source source = memory_source(file);
    return decode_source(source, picture, palette, probe);
}

format_result read_bmp(const char* name, page_handle picture, palette_table& palette, bmp_probe& probe) {
    return decode_named_file(name, [&](byte_source& source) {
        return decode_source(source, picture, palette, probe);
    });
}

// width and height choose the top left part of a picture whose rows are page_width bytes apart, so
// width must not exceed page_width. The header written here sends the result down the header-field
// route when it is read back.
std::vector<std::uint8_t> encode_bmp(const std::uint8_t* picture, int width, int height,
                                     const palette_table& palette) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) / 4 * 4;
    // Counts the padding as well: 318 by 200 gives 320 * 200 = 64000 bytes and a file of 65078.
    const std::uint32_t data_bytes = stride * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out;
    out.reserve(old_pixel_offset + data_bytes);
    out.push_back('B');
    out.push_back('M');
    put_le32(out, old_pixel_offset + data_bytes);   // file size
    put_le32(out, 0);
    put_le32(out, old_pixel_offset);                // pixel data offset
    put_le32(out, 40);                              // information header size
    put_le32(out, static_cast<std::uint32_t>(width));
    put_le32(out, static_cast<std::uint32_t>(height));
    put_le16(out, 1);                               // planes
    put_le16(out, 8);                               // bits per pixel
    put_le32(out, 0);                               // no compression
    put_le32(out, data_bytes);
    put_le32(out, 2835);                            // 72 dots per inch
    put_le32(out, 2835);
    put_le32(out, 256);                             // colours used
    put_le32(out, 0);
    for (int k = 0; k < 256; ++k) {
        // Blue goes first, the reverse of the palette_table order, matching what read_palette
        // expects.
        out.push_back(widened_component(palette[3 * k + 2]));
        out.push_back(widened_component(palette[3 * k + 1]));
        out.push_back(widened_component(palette[3 * k]));
        out.push_back(0);
    }
    // The height is written as positive, which means bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = picture + y * page_width;
        out.insert(out.end(), row, row + width);
        // Adds 0 to 3 zero bytes, so that each row fills the stride counted in the header sizes.
        out.insert(out.end(), stride - static_cast<std::uint32_t>(width), 0);
    }
    return out;
}
