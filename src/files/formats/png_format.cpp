// PNG encoding and decoding in memory with libpng.
#include "files/formats/png_format.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "files/formats/palette_file.h"
#include "files/formats/png_pictures.h"

namespace {

struct memory_reader {
    std::span<const std::uint8_t> bytes;
    std::size_t position;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t n) {
    auto* reader = static_cast<memory_reader*>(png_get_io_ptr(png));
    if (n > reader->bytes.size() - reader->position) png_error(png, "the file ends early");
    std::memcpy(out, reader->bytes.data() + reader->position, n);
    reader->position += n;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void flush_memory(png_structp) {}

// libpng would print its errors and warnings itself: errors are kept as
// the reason of the failure instead, warnings are dropped.
[[noreturn]] void keep_error(png_structp png, png_const_charp message) {
    if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = message;
    png_longjmp(png, 1);
}

void quiet_warning(png_structp, png_const_charp) {}

}  // namespace

bool is_png(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::vector<std::uint8_t> encode_png(const indexed_picture& picture) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, keep_error, quiet_warning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, write_to_memory, flush_memory);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int k = 0; k < 256; ++k) {
        colours[k].red = widened_component(picture.palette[3 * k]);
        colours[k].green = widened_component(picture.palette[3 * k + 1]);
        colours[k].blue = widened_component(picture.palette[3 * k + 2]);
    }
    png_set_PLTE(png, info, colours, 256);
    // Chosen by timing kurel-convert beside the size of what it writes
    // (bench/convert_startup.sh, on a splash, noise and a drawing):
    // - rows unfiltered, as libpng advises for palette pictures, whose
    //   indexes are no smooth signal (every filter wrote more);
    // - zlib's default strategy, libpng's for unfiltered rows (Z_FILTERED
    //   wrote a twentieth more in more time; Z_RLE, faster, a third more);
    // - level 4, the fastest of zlib's lazy-matching levels: a half to two
    //   thirds of level 6's time for a tenth more bytes (levels 1 to 3 save
    //   a little more time for a quarter more bytes);
    // - an 8 KiB window (25 rows, where such pictures find their repeats)
    //   and memory level 7: the same stream within a few bytes, with a third
    //   of the defaults' memory (a quarter fewer page faults a conversion);
    // - a 320x200 picture's whole stream in one IDAT chunk.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 4);
    png_set_compression_window_bits(png, 13);
    png_set_compression_mem_level(png, 7);
    png_set_compression_buffer_size(png, 1 << 16);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

png_result decode_png(std::span<const std::uint8_t> bytes, indexed_picture& picture, std::string& why) {
    why.clear();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, keep_error, quiet_warning);
    png_infop info = png_create_info_struct(png);
    memory_reader reader{bytes, 0};
    // Everything with a destructor lives outside the setjmp scope.
    std::vector<std::uint8_t> rows;
    std::vector<png_bytep> row_pointers;
    indexed_picture result;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return png_result::damaged;
    }
    png_set_read_fn(png, &reader, read_from_memory);
    png_set_user_limits(png, 65535, 65535);
    png_read_info(png, info);
    const int colour_type = png_get_color_type(png, info);
    const bool indexed = colour_type == PNG_COLOR_TYPE_PALETTE;
    if (std::uint64_t(png_get_image_width(png, info)) * png_get_image_height(png, info) > max_png_pixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return png_result::too_large;
    }
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_packing(png);
    if (!indexed) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.pixels.resize(static_cast<std::size_t>(width) * height);
    // Indexed rows are read straight into the picture, others as RGB rows.
    std::uint8_t* target = result.pixels.data();
    if (!indexed) {
        rows.resize(row_bytes * height);
        target = rows.data();
    }
    row_pointers.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) row_pointers[y] = target + y * row_bytes;
    png_read_image(png, row_pointers.data());
    png_read_end(png, nullptr);

    if (indexed) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        for (int k = 0; k < count && k < 256; ++k) {
            result.palette[3 * k] = colours[k].red >> 2;
            result.palette[3 * k + 1] = colours[k].green >> 2;
            result.palette[3 * k + 2] = colours[k].blue >> 2;
        }
    } else if (!number_rgb_colours(rows.data(), row_bytes, result)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return png_result::too_many_colours;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    picture = std::move(result);
    return png_result::decoded;
}
