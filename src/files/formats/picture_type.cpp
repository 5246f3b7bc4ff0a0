// detect_picture_type: the file's first bytes decide its type, never its name.
#include "files/formats/picture_type.h"

#include <cstring>

#include "files/formats/byte_source.h"
#include "files/formats/gif_format.h"
#include "files/formats/png_format.h"

namespace {

// Opens the named file, reads at most png_header_bytes from its start, closes it and runs the
// signature tests on what was read; the first match wins. The tests take plain bytes, so data
// already in memory is classified the same way.
bool begins_with(std::span<const std::uint8_t> bytes, const char* magic, std::size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

}  // namespace

picture_type detect_picture_type_bytes(std::span<const std::uint8_t> first_bytes) {
    if (begins_with(first_bytes, "KRL3_NON", 8)) return picture_type::kr3;
    if (begins_with(first_bytes, "K38_99", 6) || begins_with(first_bytes, "K38.99a\x01", 8))
        return picture_type::k38;
    if (begins_with(first_bytes, "BMP98n", 6)) return picture_type::bit;
    // Has to follow the BIT test: "BMP98n" starts with "BM" too and would end up here as bmp.
    if (begins_with(first_bytes, "BM", 2)) return picture_type::bmp;
    if (begins_with(first_bytes, "\x0A", 1)) return picture_type::pcx;
    if (is_png(first_bytes)) return picture_type::png;
    if (is_gif(first_bytes)) return picture_type::gif;
    return picture_type::raw;
}

picture_type detect_picture_type(const char* name) {
    byte_source source;
    if (!open_source(name, source)) return picture_type::cannot_open;
    std::uint8_t first[png_header_bytes];
    // A short file gives fewer than 33 bytes; got keeps the unwritten rest of first out of the
    // tests.
    std::size_t got = source_read(source, 0, first, sizeof first);
    close_source(source);
    return detect_picture_type_bytes(std::span<const std::uint8_t>(first, got));
}
