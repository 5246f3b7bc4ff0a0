// The palette a PNG is written with, and its chunks.
#include "files/formats/png_writing.h"

#include "files/formats/palette_file.h"
#include "files/formats/png_pictures.h"

png_colours png_colours_of(const indexed_picture& picture, png_palette palette) {
    png_colours colours;
    bool shown[256] = {};
    if (palette == png_palette::whole) {
        for (bool& s : shown) s = true;
    } else {
        for (std::uint8_t index : picture.pixels) shown[index] = true;
    }
    // Entries of one colour are one entry of the PNG's palette, the number of
    // its lowest shown index: found in a table of colours kept half empty.
    constexpr std::size_t slots = 512;
    std::uint32_t colour_at[slots] = {};   // a colour + 1, 0 for an empty slot
    std::uint8_t number_at[slots];
    for (int k = 0; k < 256; ++k) {
        if (!shown[k]) continue;
        const std::uint8_t* entry = &picture.palette[3 * k];
        if (palette == png_palette::used) {
            const std::uint32_t colour = ((std::uint32_t(entry[0]) << 16) | (std::uint32_t(entry[1]) << 8) | entry[2]) + 1;
            std::size_t slot = (colour * 2654435761u >> 7) % slots;
            while (colour_at[slot] != 0 && colour_at[slot] != colour) slot = (slot + 1) % slots;
            if (colour_at[slot] == colour) {
                colours.number[k] = number_at[slot];
                continue;
            }
            colour_at[slot] = colour;
            number_at[slot] = static_cast<std::uint8_t>(colours.count);
        }
        colours.number[k] = static_cast<std::uint8_t>(colours.count);
        for (int c = 0; c < 3; ++c) colours.rgb[3 * colours.count + c] = widened_component(entry[c]);
        ++colours.count;
    }
    return colours;
}

void put_big_endian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_png_chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t n) {
    put_big_endian(out, static_cast<std::uint32_t>(n));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    put_big_endian(out, png_crc(out.data() + start, n + 4));
}
