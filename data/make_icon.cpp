// Draws the program's icon and writes it as PNGs, one for each size asked:
//
//   make_icon SIZE OUTPUT.png [SIZE OUTPUT.png]...
//
// for the desktop's icon theme (16 to 256) and any other use (a web page's
// 192 and 512).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/icon_art.h"

namespace {

// main checks each size and hands it with its path to write_icon, which gets the pixels from
// draw_icon and passes them to libpng row by row. Pairs are handled in order and the first failure
// ends the run, so icons written before it stay on disk. The exit status is 2 for bad arguments
// and 1 for a failed file.
bool write_icon(int size, const char* path) {
    const std::vector<icon_rgba> icon = draw_icon(size);
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this must come before the first writing
    // call.
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows lie one after another without gaps: at size 16, row 2 starts at pixel 32.
    for (int y = 0; y < size; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&icon[static_cast<std::size_t>(y) * size]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so closing can fail too.
    if (std::fclose(out) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program's name, so whole pairs make it odd.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: make_icon SIZE OUTPUT.png [SIZE OUTPUT.png]...\n");
        return 2;
    }
    for (int i = 1; i < argc; i += 2) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "make_icon: not a size from 1 to 1024: %s\n", argv[i]);
            return 2;
        }
        if (!write_icon(static_cast<int>(size), argv[i + 1])) return 1;
    }
    return 0;
}
