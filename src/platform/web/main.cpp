// The browser program: starts the page's backend and runs the program in it.
// The page's "as PNG" downloads call in here too: a file of the folder read
// as kurel-convert reads it, or the picture and the palette in force now,
// written as PNG.
#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "convert/picture_input.h"
#include "files/formats/png_format.h"
#include "platform/platform.h"
#include "platform/web/web_page.h"
#include "shell/startup.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

namespace {

std::vector<std::uint8_t> png_out;   // the last PNG made, until the page has taken it

std::uint32_t keep_png(const indexed_picture& picture) {
    png_out = encode_png(picture);
    return static_cast<std::uint32_t>(png_out.size());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* kurel_png_bytes() { return png_out.data(); }

EMSCRIPTEN_KEEPALIVE std::uint32_t kurel_file_png(const char* name) {
    png_out.clear();
    std::vector<std::uint8_t> file;
    if (std::FILE* in = std::fopen(name, "rb")) {
        std::uint8_t block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) file.insert(file.end(), block, block + n);
        const bool read = std::ferror(in) == 0;
        std::fclose(in);
        if (!read) return 0;
    } else {
        return 0;
    }
    indexed_picture picture;
    std::string why;
    bool cut = false;
    picture_type read_as = picture_type::raw;
    if (!decode_picture_input(file, picture, why, cut, read_as)) return 0;
    return keep_png(picture);
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kurel_picture_png() {
    png_out.clear();
    if (canvas_page == nullptr) return 0;
    indexed_picture picture;
    picture.width = page_width;
    picture.height = page_height;
    picture.pixels.assign(canvas_page, canvas_page + page_bytes);
    picture.palette = current_palette;
    return keep_png(picture);
}

}  // extern "C"

int main() {
    start_web_backend();
    exit_program(program_entry());
}
