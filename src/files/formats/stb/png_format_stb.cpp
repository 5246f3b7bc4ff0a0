// PNG with stb_image and stb_image_write, for the build that has no libpng
// (the browser's): the files, pictures and results of the libpng encoder
// and decoder in png_format.cpp, as png_format.h describes them; tests hold
// the two side by side.
//
// stb_image_write writes grey, RGB and RGBA pictures only. An 8-bit grey
// picture is, byte for byte, rows, filters and all, what an 8-bit indexed
// one is: the indexes are written as grey, and the file is then made an
// indexed one, its colour type changed in IHDR and PLTE put after IHDR.
//
// Both decoders first walk the chunks (png_pictures.h), which here also
// gathers the image data. stb_image's inflater (with zlib's checks of the
// codes, stb/png_inflate.h) then decodes the rows needed into memory of
// their size, and the stream is checked as far as libpng reads it: the rows,
// and after them to the end of libpng's piece of data, further where it
// needs more (to the Adler-32 at the end of the stream, where the stream
// goes on giving data). stb_image is then given a PNG of those rows as stored
// blocks, so it never inflates more than the budget. It gives an indexed
// picture through its palette; to keep the indexes, its PLTE is one whose
// entry k is (k, 0, 0), so each pixel's red component is its index, and the
// file's own palette is taken from the walk.
#include <algorithm>
#include <cstring>

#include "files/formats/png_format.h"
#include "files/formats/png_pictures.h"
#include "files/formats/png_writing.h"
#include "files/formats/stb/png_inflate.h"
#include "stb_image.h"
#include "stb_image_write.h"

namespace {

// How much data beyond the rows is inflated to check the rest of a stream.
constexpr std::size_t surplus_room = 1u << 20;

std::uint32_t adler32(const std::uint8_t* bytes, std::size_t n) {
    std::uint32_t a = 1, b = 0;
    while (n > 0) {
        const std::size_t run = std::min<std::size_t>(n, 5552);   // no overflow before the modulo
        for (std::size_t i = 0; i < run; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        bytes += run;
        n -= run;
    }
    return (b << 16) | a;
}

// The inflated rows (each with its filter byte) as a PNG of rows rows that
// stb_image reads: IHDR, the index palette, one IDAT of stored blocks, IEND.
std::vector<std::uint8_t> rows_as_png(const png_layout& layout, std::uint32_t rows, const std::uint8_t* data,
                                      std::size_t n) {
    std::vector<std::uint8_t> out(png_signature, png_signature + sizeof png_signature);
    std::vector<std::uint8_t> fields;
    put_big_endian(fields, layout.width);
    put_big_endian(fields, rows);
    fields.insert(fields.end(), {static_cast<std::uint8_t>(layout.bit_depth), static_cast<std::uint8_t>(layout.colour_type),
                                 0, 0, static_cast<std::uint8_t>(layout.interlaced ? 1 : 0)});
    put_png_chunk(out, "IHDR", fields.data(), fields.size());
    if (layout.colour_type == png_indexed_colour_type) {
        std::uint8_t index_palette[3 * 256] = {};
        for (int k = 0; k < 256; ++k) index_palette[3 * k] = static_cast<std::uint8_t>(k);
        put_png_chunk(out, "PLTE", index_palette, sizeof index_palette);
    }
    std::vector<std::uint8_t> stream = {0x78, 0x01};
    stream.reserve(n + n / 65535 * 5 + 16);
    for (std::size_t at = 0; at < n || at == 0;) {
        const std::size_t block = std::min<std::size_t>(n - at, 65535);
        const bool last = at + block == n;
        stream.insert(stream.end(), {static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(block & 0xFF),
                                     static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(~block & 0xFF),
                                     static_cast<std::uint8_t>((~block >> 8) & 0xFF)});
        stream.insert(stream.end(), data + at, data + at + block);
        at += block;
        if (last) break;
    }
    put_big_endian(stream, adler32(data, n));
    put_png_chunk(out, "IDAT", stream.data(), stream.size());
    put_png_chunk(out, "IEND", nullptr, 0);
    return out;
}

// libpng reads the image data in pieces of at most this much, each within
// one chunk; where a piece ends decides how far it checks the stream.
constexpr std::size_t libpng_piece = 8192;

// The end of the piece that holds byte at of the gathered data.
std::size_t piece_end(const png_gathered& gathered, std::size_t data_size, std::size_t at) {
    const auto& starts = gathered.chunk_starts;
    const auto next = std::upper_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(at));
    const std::size_t chunk_start = next == starts.begin() ? 0 : *(next - 1);
    const std::size_t chunk_end = next == starts.end() ? data_size : *next;
    return std::min(chunk_end, chunk_start + ((at - chunk_start) / libpng_piece + 1) * libpng_piece);
}

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const indexed_picture& picture, png_palette palette) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return {};
    const png_colours colours = png_colours_of(picture, palette);
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = colours.number[picture.pixels[i]];
    std::vector<std::uint8_t> grey;
    if (!stbi_write_png_to_func(append_bytes, &grey, picture.width, picture.height, 1, numbers.data(), picture.width))
        return {};
    // The signature, then IHDR: length, type, width, height, bit depth, colour type.
    constexpr std::size_t header_at = sizeof png_signature;
    constexpr std::size_t header_end = header_at + 12 + 13;
    if (grey.size() < header_end || std::memcmp(&grey[header_at + 4], "IHDR", 4) != 0) return {};
    grey[header_at + 8 + 9] = png_indexed_colour_type;
    std::vector<std::uint8_t> out(grey.begin(), grey.begin() + header_end - 4);
    put_big_endian(out, png_crc(&out[header_at + 4], 4 + 13));
    put_png_chunk(out, "PLTE", colours.rgb.data(), 3 * static_cast<std::size_t>(colours.count));
    out.insert(out.end(), grey.begin() + header_end, grey.end());
    return out;
}

png_result decode_png(byte_source& source, indexed_picture& picture, std::string& why) {
    why.clear();
    png_layout layout;
    png_gathered gathered;
    if (!walk_png_chunks(source, layout, why, &gathered)) return png_result::damaged;
    if (png_too_big_to_open(layout)) return png_result::too_large;
    std::vector<std::uint8_t>& data = gathered.data;
    if (!data.empty() && (data[0] >> 4) > 7) {
        why = "invalid window size";
        return png_result::damaged;
    }
    const std::uint32_t rows = png_rows_needed(layout);
    const bool every_row = rows == layout.height;
    const auto needed = static_cast<std::size_t>(png_data_bytes(layout));
    // Zeros past the end show a stream that runs on past the data.
    const std::size_t data_size = data.size();
    data.resize(data_size + 8, 0);
    std::vector<std::uint8_t> raw;
    std::size_t produced = 0;
    const auto inflate = [&](std::size_t out_size, std::size_t& consumed) {
        raw.resize(out_size);
        return inflate_png_data(data.data(), data.size(), raw.data(), raw.size(), produced, consumed);
    };
    const auto check_fails = [&](std::size_t consumed) {
        return data_size - consumed < 4 || be32(data.data() + consumed) != adler32(raw.data(), produced);
    };
    const auto refuse = [&](const char* reason) {
        why = reason;
        return png_result::damaged;
    };

    // The rows: their data must be there (up to the symbol that ends them),
    // and some of it still unread when the last row begins, as libpng wants
    // data before each row though the inflater may hold it already.
    std::size_t rows_end = 0, last_row_start = 0, at = 0;
    const auto last_row = static_cast<std::size_t>(png_last_row_bytes(layout));
    if (inflate(needed - 1, rows_end) != inflate_end::output_full || rows_end > data_size ||
        (needed > last_row && (inflate(needed - last_row, last_row_start) != inflate_end::output_full ||
                               last_row_start >= data_size)))
        return refuse("not enough image data");
    // After the rows libpng's inflater goes on to the end of the piece it
    // is in, and to the next one when it needs more data; past that it goes
    // on once it finds more image data.
    const std::size_t piece = piece_end(gathered, data_size, rows_end - 1);
    const bool next_piece = piece < data_size;
    const std::size_t next_end = next_piece ? piece_end(gathered, data_size, piece) : piece;
    const inflate_end after_rows = inflate(needed, at);
    const std::size_t reached = after_rows == inflate_end::finished ? at + 4 : at;   // with the Adler-32
    bool rest_checked = false;
    if (reached <= piece) {
        rest_checked = true;
    } else if (!every_row) {
        rest_checked = false;   // libpng stops with the rows
    } else if (!next_piece) {
        return refuse("not enough image data");
    } else {
        rest_checked = reached <= next_end;
    }
    if (rest_checked && after_rows == inflate_end::damaged) return refuse("damaged image data");
    if (rest_checked && after_rows == inflate_end::finished && check_fails(at)) return refuse("incorrect data check");
    // Once the inflater has given data past the rows, libpng goes on to the
    // end of the stream (within the first run of IDAT chunks).
    if (every_row && rest_checked && after_rows == inflate_end::output_full) {
        const inflate_end end = inflate(needed + surplus_room, at);
        if (end == inflate_end::damaged || at > data_size || (end == inflate_end::finished && check_fails(at)))
            return refuse("damaged image data");
    }
    // The rows, with room for a match that reaches past them.
    inflate(needed + 258, at);
    gathered = {};
    std::vector<std::uint8_t> file = rows_as_png(layout, rows, raw.data(), needed);
    raw = {};
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3);
    if (rgb == nullptr) {
        why = stbi_failure_reason();
        return png_result::damaged;
    }
    file = {};
    indexed_picture result;
    result.width = std::min(width, int(page_width));
    result.height = std::min(int(layout.height), int(page_height));
    result.cut = layout.width > page_width || layout.height > page_height;
    result.pixels.resize(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height));
    const std::size_t row_bytes = 3 * static_cast<std::size_t>(width);
    int used = 0;
    bool numbered = true;
    if (layout.colour_type == png_indexed_colour_type) {
        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x)
                result.pixels[static_cast<std::size_t>(y) * result.width + x] = rgb[y * row_bytes + 3 * static_cast<std::size_t>(x)];
        // Entries past what the bit depth can index are dropped, as libpng does.
        used = static_cast<int>(std::min(layout.palette_bytes / 3, 1u << std::min(layout.bit_depth, 8)));
        for (int k = 0; k < used; ++k)
            for (int c = 0; c < 3; ++c) result.palette[3 * k + c] = layout.palette[3 * k + c] >> 2;
    } else {
        numbered = number_rgb_colours(rgb, row_bytes, result, used);
    }
    stbi_image_free(rgb);
    if (!numbered) return png_result::too_many_colours;
    fill_unused_entries(result.palette, used);
    picture = std::move(result);
    return png_result::decoded;
}
