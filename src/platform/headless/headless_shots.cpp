// Shots and dumps: PNG through libpng, RAW and dumps as plain bytes.
#include "platform/headless/headless_shots.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace {

// Expands the display's indexes through the DAC into one RGB buffer in memory and gives libpng a
// table of pointers to its rows, while the raw writer puts its two blocks out as they are. Both
// writers count a failed close as a failed write. After a failure on an opened file they close it
// first and then remove it, so that no partial picture is left to be taken for a good one.
constexpr int shot_width = 320;
constexpr int shot_height = 200;

// libpng reports errors by a long jump: this function keeps no object that
// needs a destructor between setjmp and the calls that may jump.
bool write_png_rows(std::FILE* file, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The direct call returns 0 and the writing goes on; an error in a later libpng call comes
    // back here with a nonzero value. Both structs are then freed, but file stays open, since the
    // caller closes it on either result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, shot_width, shot_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png_shot(const std::string& path, const std::uint8_t* display, const std::uint8_t* dac) {
    // 192000 bytes, exactly three for each of the display_bytes pixels the loop fills, so the
    // shot's size and display_bytes must change together.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(shot_width) * shot_height * 3);
    for (std::size_t i = 0; i < display_bytes; ++i) {
        const std::uint8_t* entry = dac + 3 * display[i];
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = widened_component(entry[c]);
    }
    std::vector<png_bytep> rows(shot_height);
    // The pointers lead into rgb, which must not be resized before the write ends; row 2 starts at
    // byte 1920.
    for (int y = 0; y < shot_height; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * shot_width * 3;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = write_png_rows(file, rows.data());
    // Output is buffered, so a full disk may show only when the close flushes the last bytes.
    if (std::fclose(file) != 0) written = false;
    if (!written) std::remove(path.c_str());
    return written;
}

bool write_page_and_palette(const std::string& path, const std::uint8_t* page, const std::uint8_t* palette) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // A short write of the page skips the palette; success means a file of 64768 bytes.
    bool written = std::fwrite(page, 1, display_bytes, file) == display_bytes &&
                   std::fwrite(palette, 1, 768, file) == 768;
    if (std::fclose(file) != 0) written = false;
    if (!written) std::remove(path.c_str());
    return written;
}
