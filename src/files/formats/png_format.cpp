// PNG encoding in memory and decoding from a byte source with libpng.
#include "files/formats/png_format.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "files/formats/png_pictures.h"
#include "files/formats/png_writing.h"

namespace {

void read_from_stream(png_structp png, png_bytep out, png_size_t n) {
    if (!stream_bytes(*static_cast<byte_stream*>(png_get_io_ptr(png)), out, n)) png_error(png, "the file ends early");
}

// What libpng says while it decodes. After the last row libpng only warns
// of damage in the rest of the image data (when it is read in the same
// piece as the last row it is an error); a warning then other than of
// surplus data is kept as damage, so that the outcome does not depend on
// where the file's chunks and libpng's reads divide the data.
struct decoder_messages {
    std::string* why = nullptr;
    bool after_last_row = false;
    bool data_damaged = false;
};

// libpng would print its errors and warnings itself: errors are kept as
// the reason of the failure instead, warnings are dropped.
[[noreturn]] void keep_error(png_structp png, png_const_charp message) {
    if (auto* messages = static_cast<decoder_messages*>(png_get_error_ptr(png))) *messages->why = message;
    png_longjmp(png, 1);
}

void note_warning(png_structp png, png_const_charp message) {
    auto* messages = static_cast<decoder_messages*>(png_get_error_ptr(png));
    if (messages == nullptr || !messages->after_last_row) return;
    if (std::strstr(message, "Too much image data") != nullptr || std::strstr(message, "Extra compressed data") != nullptr)
        return;
    messages->data_damaged = true;
    *messages->why = message;
}

}  // namespace

// One zlib stream of the rows, each row its filter byte (none) and the
// numbers of its pixels' colours; written straight to the IDAT chunk.
std::vector<std::uint8_t> encode_png(const indexed_picture& picture, png_palette palette) {
    const auto width = static_cast<std::size_t>(picture.width), height = static_cast<std::size_t>(picture.height);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        picture.pixels.size() < width * height || (width + 1) * height > 0x7FFFFFFF)
        return {};
    const png_colours colours = png_colours_of(picture, palette);

    // Chosen by timing kurel-convert beside the size of what it writes
    // (bench/convert_startup.sh, on a splash, noise and a drawing), for
    // files no larger than other tools' at the least time that allows:
    // - rows unfiltered, as libpng advises for palette pictures, whose
    //   indexes are no smooth signal (every filter wrote more);
    // - zlib's lazy matching, chains of 192 cut short at a match of 128 and
    //   not lazy after one of 8: on a drawing of flat shapes level 6's time
    //   for a smaller stream (level 7 writes 2% less in 1.4 times as long,
    //   level 9 4% less in 8 times; level 4 takes half the time for 12% more,
    //   Z_RLE a third more);
    // - an 8 KiB window (25 rows, where such pictures find their repeats)
    //   and memory level 6: within 1% of the defaults' stream with a quarter
    //   of their hash table and symbol buffer, fewer pages to touch.
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 13, 6, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    deflateTune(&stream, 4, 8, 128, 192);
    // Only the bytes zlib writes are touched (a 320x200 picture's bound is 16 pages).
    const std::size_t bound = deflateBound(&stream, static_cast<uLong>((width + 1) * height));
    const std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[bound]);
    stream.next_out = packed.get();
    stream.avail_out = static_cast<uInt>(bound);
    // Row by row, each its filter byte (none) and its pixels' numbers.
    std::vector<std::uint8_t> row(width + 1, 0);
    const std::uint8_t* pixel = picture.pixels.data();
    int outcome = Z_OK;
    for (std::size_t y = 0; y < height && outcome == Z_OK; ++y) {
        for (std::size_t x = 1; x <= width; ++x) row[x] = colours.number[*pixel++];
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        outcome = deflate(&stream, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    }
    const std::size_t packed_size = stream.total_out;
    deflateEnd(&stream);
    if (outcome != Z_STREAM_END) return {};

    std::vector<std::uint8_t> out;
    out.reserve(sizeof png_signature + 25 + 12 + 3 * static_cast<std::size_t>(colours.count) + 12 + packed_size + 12);
    out.assign(png_signature, png_signature + sizeof png_signature);
    std::vector<std::uint8_t> fields;
    put_big_endian(fields, static_cast<std::uint32_t>(width));
    put_big_endian(fields, static_cast<std::uint32_t>(height));
    fields.insert(fields.end(), {8, png_indexed_colour_type, 0, 0, 0});
    put_png_chunk(out, "IHDR", fields.data(), fields.size());
    put_png_chunk(out, "PLTE", colours.rgb.data(), 3 * static_cast<std::size_t>(colours.count));
    put_png_chunk(out, "IDAT", packed.get(), packed_size);
    put_png_chunk(out, "IEND", nullptr, 0);
    return out;
}

png_result decode_png(byte_source& source, indexed_picture& picture, std::string& why) {
    why.clear();
    png_layout layout;
    if (!walk_png_chunks(source, layout, why)) return png_result::damaged;
    if (png_too_big_to_open(layout)) return png_result::too_large;

    decoder_messages messages;
    messages.why = &why;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, keep_error, note_warning);
    png_infop info = png_create_info_struct(png);
    // Everything with a destructor lives outside the setjmp scope.
    byte_stream stream = stream_from(source, 0);
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> image;   // an interlaced picture, whole
    std::vector<std::uint8_t> part;    // the rows and columns the page shows
    indexed_picture result;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return png_result::damaged;
    }
    png_set_read_fn(png, &stream, read_from_stream);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_packing(png);
    if (!indexed) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    const std::size_t pixel_bytes = indexed ? 1 : 3;
    result.width = static_cast<int>(std::min<png_uint_32>(width, page_width));
    result.height = static_cast<int>(std::min<png_uint_32>(height, page_height));
    result.cut = width > page_width || height > page_height;
    const std::size_t part_row = static_cast<std::size_t>(result.width) * pixel_bytes;
    part.resize(part_row * static_cast<std::size_t>(result.height));
    const png_uint_32 rows = png_rows_needed(layout);
    if (passes == 1) {
        row.resize(row_bytes);
        for (png_uint_32 y = 0; y < rows; ++y) {
            messages.after_last_row = y + 1 == height;
            png_read_row(png, row.data(), nullptr);
            if (y < png_uint_32(result.height)) std::memcpy(part.data() + y * part_row, row.data(), part_row);
        }
    } else {
        // Every pass covers the whole picture: it is decoded whole (the
        // budget allows it), one row of a pass at a time.
        image.resize(row_bytes * height);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) {
                messages.after_last_row = pass + 1 == passes && y + 1 == height;
                png_read_row(png, image.data() + y * row_bytes, nullptr);
            }
        for (int y = 0; y < result.height; ++y) std::memcpy(part.data() + y * part_row, image.data() + y * row_bytes, part_row);
    }
    messages.after_last_row = false;
    if (messages.data_damaged) {
        png_destroy_read_struct(&png, &info, nullptr);
        return png_result::damaged;
    }
    // The rest of a picture taller than the page is not read.
    if (rows == height) png_read_end(png, nullptr);

    int used = 0;
    if (indexed) {
        result.pixels = std::move(part);
        png_colorp colours = nullptr;
        png_get_PLTE(png, info, &colours, &used);
        used = std::min(used, 256);
        for (int k = 0; k < used; ++k) {
            result.palette[3 * k] = colours[k].red >> 2;
            result.palette[3 * k + 1] = colours[k].green >> 2;
            result.palette[3 * k + 2] = colours[k].blue >> 2;
        }
    } else {
        result.pixels.resize(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height));
        if (!number_rgb_colours(part.data(), part_row, result, used)) {
            png_destroy_read_struct(&png, &info, nullptr);
            return png_result::too_many_colours;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    fill_unused_entries(result.palette, used);
    picture = std::move(result);
    return png_result::decoded;
}
