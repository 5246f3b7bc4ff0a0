// The browser build's stand-in for the PNG decoder of png_format.h: Debian
// packages no libpng for WebAssembly and nothing may be downloaded at build
// time, so the page reads no PNG. is_png is false for every file, so a PNG
// goes through the original's type tests, as any picture of an unknown
// format does.
#include "files/formats/png_format.h"

std::vector<std::uint8_t> encode_png(const indexed_picture&) { return {}; }

bool is_png(std::span<const std::uint8_t>) { return false; }

png_result decode_png(std::span<const std::uint8_t>, indexed_picture&, std::string& why) {
    why = "PNG is not read in the browser";
    return png_result::damaged;
}
