// Palette files and the 6-bit cut every palette gets when it is read.
#include "files/formats/palette_file.h"

#include "files/formats/byte_source.h"

// Palettes read from memory or by name meet in decode_palette_source, which passes them through
// take_palette; writing puts the table out unmasked. The cut is a mask, not a clamp: 63 stays 63,
// but 64 becomes 0.
void take_palette(const std::uint8_t* components, palette_table& palette) {
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = components[i] & 0x3F;
}

format_result write_palette_file(const char* name, const palette_table& palette) {
    return write_file_bytes(name, palette);
}

namespace {

format_result decode_palette_source(byte_source& source, palette_table& palette) {
    // The bytes go into a local table first, so a short read leaves the caller's palette as it
    // was.
    palette_table read;
    if (!source_read_exact(source, 0, read.data(), read.size())) return format_result::read_failed;
    take_palette(read.data(), palette);
    return format_result::loaded;
}

}  // namespace

format_result decode_palette_file(std::span<const std::uint8_t> file, palette_table& palette) {
    byte_source source = memory_source(file);
    return decode_palette_source(source, palette);
}

format_result read_palette_file(const char* name, palette_table& palette) {
    return decode_named_file(name, [&](byte_source& source) {
        return decode_palette_source(source, palette);
    });
}
