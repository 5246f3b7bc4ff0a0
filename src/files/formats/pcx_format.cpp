// The PCX encoder and the checked, two-step PCX reader.
#include "files/formats/pcx_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "files/formats/byte_source.h"
#include "files/formats/pcx_runs.h"

namespace {

constexpr std::uint8_t pcx_manufacturer = 0x0A;
constexpr std::uint8_t palette_marker = 0x0C;
constexpr std::size_t palette_bytes = 768;

pcx_header parse_header(const std::uint8_t* h) {
    pcx_header header;
    header.manufacturer = h[0];
    header.version = h[1];
    header.encoding = h[2];
    header.bits_per_pixel = h[3];
    header.xmin = static_cast<std::int16_t>(le16(h + 4));
    header.ymin = static_cast<std::int16_t>(le16(h + 6));
    header.xmax = static_cast<std::int16_t>(le16(h + 8));
    header.ymax = static_cast<std::int16_t>(le16(h + 10));
    header.planes = h[65];
    header.bytes_per_line = le16(h + 66);
    return header;
}

format_result probe_source(byte_source& source, pcx_probe& probe) {
    probe = pcx_probe{};
    std::uint8_t header[pcx_header_bytes];
    std::size_t got = source_read(source, 0, header, pcx_header_bytes);
    if (got == 0) return source.failed ? format_result::read_failed : format_result::not_this_format;
    if (header[0] != pcx_manufacturer) return format_result::not_this_format;
    std::uint8_t marker = 0;
    probe.palette_marker = source.length >= palette_bytes + 1 &&
                           source_read_exact(source, source.length - palette_bytes - 1, &marker, 1) &&
                           marker == palette_marker;
    if (got == pcx_header_bytes) {
        probe.header_read = true;
        probe.header = parse_header(header);
        probe.too_big = probe.header.xmax > 320 || probe.header.ymax > 200;
    }
    return format_result::loaded;
}

format_result decode_source(byte_source& source, page_handle picture, palette_table& palette,
                            pcx_probe& probe) {
    format_result probed = probe_source(source, probe);
    if (probed != format_result::loaded) return probed;
    if (!probe.header_read || source.length < pcx_header_bytes + palette_bytes) return format_result::read_failed;
    const pcx_header& h = probe.header;
    // A row holds planes x bytes per line bytes, as a 16-bit product.
    const std::uint32_t row_bytes = static_cast<std::uint16_t>(h.planes * h.bytes_per_line);
    if (row_bytes == 0 || h.ymax < h.ymin) return format_result::read_failed;
    const std::uint32_t row_count = static_cast<std::uint32_t>(h.ymax - h.ymin + 1);

    // Pixels go to scratch memory, given to the caller only once all is read.
    // Rows as wide as the page are written from the start without a gap, so
    // only what lies after the last pixel needs clearing; others are cleared first.
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[page_bytes + 8]);   // not cleared
    if (row_bytes != page_width) std::memset(pixels.get(), 0, page_bytes);
    pcx_rows rows{pixels.get(), row_bytes, std::uint64_t{row_count} * row_bytes, 0};
    // The rows of an 8-bit image end before its palette marker; other files
    // may run to the end.
    std::uint64_t data_end = probe.palette_marker ? source.length - palette_bytes - 1 : source.length;
    byte_stream stream = stream_from(source, pcx_header_bytes, data_end);
    while (rows.position < rows.total) {
        const std::uint8_t* in = stream.bytes + stream.position;
        decode_page_rows(rows, in, stream.bytes + stream.size);
        stream.position = static_cast<std::size_t>(in - stream.bytes);
        if (rows.position >= rows.total) break;
        // One code by the checked path: at the end of a block, for rows of
        // another width, and past the page.
        std::uint8_t b;
        if (!stream_byte(stream, b)) return format_result::read_failed;
        std::uint32_t count = 1;
        std::uint8_t value = b;
        if (b >= 0xC0) {
            count = b & 0x3F;
            if (!stream_byte(stream, value)) return format_result::read_failed;
        }
        put_pixels(rows, count, value);
    }
    if (row_bytes == page_width && rows.position < page_bytes)
        std::memset(pixels.get() + rows.position, 0, page_bytes - rows.position);
    std::array<std::uint8_t, palette_bytes> components;
    if (!source_read_exact(source, source.length - palette_bytes, components.data(), palette_bytes) ||
        source.failed)
        return format_result::read_failed;
    std::memcpy(picture, pixels.get(), page_bytes);
    for (std::size_t i = 0; i < palette_bytes; ++i) palette[i] = components[i] >> 2;
    return format_result::loaded;
}

}  // namespace

std::vector<std::uint8_t> encode_pcx(const std::uint8_t* picture, const palette_table& palette) {
    // At most two bytes a pixel, written into scratch memory kept for the
    // whole run and then cut to size.
    constexpr std::size_t most_bytes = pcx_header_bytes + 2 * page_bytes + 1 + palette_bytes;
    static std::array<std::uint8_t, most_bytes> scratch;
    std::uint8_t* const header = scratch.data();
    std::memset(header, 0, pcx_header_bytes);
    header[0] = pcx_manufacturer;
    header[1] = 5;   // version
    header[2] = 1;   // run-length encoding
    header[3] = 8;   // bits per pixel
    auto put16 = [header](std::size_t at, std::uint16_t v) {
        header[at] = static_cast<std::uint8_t>(v & 0xFF);
        header[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(8, page_width - 1);    // xmax
    put16(10, page_height - 1);  // ymax
    put16(12, page_width);       // horizontal resolution
    put16(14, page_height);      // vertical resolution
    header[65] = 1;              // planes
    put16(66, page_width);       // bytes per line
    put16(68, 1);                // palette type
    std::uint8_t* at = code_pcx_rows(picture, header + pcx_header_bytes);
    *at++ = palette_marker;
    for (std::uint8_t component : palette) *at++ = static_cast<std::uint8_t>(component << 2);
    return std::vector<std::uint8_t>(header, at);
}

format_result write_pcx(const char* name, const std::uint8_t* picture, const palette_table& palette) {
    return write_file_bytes(name, encode_pcx(picture, palette));
}

format_result probe_pcx_bytes(std::span<const std::uint8_t> file, pcx_probe& probe) {
    byte_source source = memory_source(file);
    return probe_source(source, probe);
}

format_result probe_pcx(const char* name, pcx_probe& probe) {
    return decode_named_file(name, [&](byte_source& source) {
        return probe_source(source, probe);
    });
}

format_result decode_pcx(std::span<const std::uint8_t> file, page_handle picture, palette_table& palette,
                         pcx_probe& probe) {
    byte_source source = memory_source(file);
    return decode_source(source, picture, palette, probe);
}

format_result read_pcx(const char* name, page_handle picture, palette_table& palette, pcx_probe& probe) {
    return decode_named_file(name, [&](byte_source& source) {
        return decode_source(source, picture, palette, probe);
    });
}
