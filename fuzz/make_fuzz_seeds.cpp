// Writes the seed corpus of every harness, made by our own writers:
// make_fuzz_seeds DIR puts small valid files into DIR/<harness>/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/formats/bmp_format.h"
#include "files/formats/palette_formats.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "files/formats/png_format.h"

namespace {

std::filesystem::path root;

void seed(const char* harness, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(root / harness);
    std::ofstream(root / harness / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The CRC of the chunk at `at` made right again after a change.
void fix_crc(std::vector<std::uint8_t>& png, std::size_t at) {
    const std::uint32_t length = be32(&png[at]);
    const std::uint32_t crc = png_crc(&png[at + 4], length + 4);
    for (int k = 0; k < 4; ++k) png[at + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
}

// PNG files the two decoders once disagreed on, or that reach their limits:
// only the Adler-32 wrong, a chunk name that is no letters, a size larger
// than its data, an interlaced picture beyond the budget.
void png_seeds(const std::vector<std::uint8_t>& good) {
    const std::size_t idat = 33 + 12 + 768;   // IHDR, then PLTE of 256 entries
    std::vector<std::uint8_t> adler = good;
    adler[idat + 8 + be32(&adler[idat]) - 1] ^= 0x10;
    fix_crc(adler, idat);
    std::vector<std::uint8_t> named = good;
    const std::vector<std::uint8_t> odd = {0, 0, 0, 1, 't', 'E', 0, 't', 7, 0, 0, 0, 0};
    named.insert(named.begin() + 33, odd.begin(), odd.end());
    fix_crc(named, 33);
    std::vector<std::uint8_t> taller = good;
    taller[16 + 4] = 0x23;   // 24 x about 9000 rows, of which 12 are there
    fix_crc(taller, 8);
    std::vector<std::uint8_t> interlaced = good;
    interlaced[16] = interlaced[20] = 0x10;   // 268435480 x 268435468
    interlaced[28] = 1;
    fix_crc(interlaced, 8);
    for (const char* harness : {"fuzz_png", "fuzz_png_stb"}) {
        seed(harness, "adler.png", adler);
        seed(harness, "chunk-name.png", named);
        seed(harness, "taller.png", taller);
        seed(harness, "interlaced-huge.png", interlaced);
    }
}

std::vector<std::uint8_t> picture(int kind) {
    std::vector<std::uint8_t> p(page_bytes, 0);
    for (int i = 0; i < page_bytes; ++i) {
        int x = i % page_width, y = i / page_width;
        switch (kind) {
        case 0: break;                                                        // flat
        case 1: p[i] = static_cast<std::uint8_t>(x < 100 && y < 60 ? 200 : 3); break;  // a block
        case 2: p[i] = static_cast<std::uint8_t>((x / 40 + y / 25) % 6); break;          // few colours
        default: p[i] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256); break;        // every colour
        }
    }
    return p;
}

const std::vector<std::uint8_t> offset_gif = {
    71, 73, 70, 56, 57, 97, 8, 0, 5, 0, 242, 0, 0, 0, 0, 0, 37, 101, 53, 74, 202, 106, 111, 47, 159, 148, 148, 212,
    185, 249, 9, 222, 94, 62, 3, 195, 115, 33, 249, 4, 1, 10, 0, 2, 0, 44, 1, 0, 1, 0, 6, 0, 3, 0, 193, 3, 9, 21,
    40, 110, 74, 77, 211, 127, 114, 56, 180, 2, 11, 68, 52, 16, 18, 48, 18, 70, 24, 97, 132, 2, 0, 59};
const std::vector<std::uint8_t> comment_gif = {
    71, 73, 70, 56, 57, 97, 6, 0, 4, 0, 243, 0, 0, 0, 0, 0, 37, 101, 53, 74, 202, 106, 111, 47, 159, 148, 148, 212,
    185, 249, 9, 222, 94, 62, 3, 195, 115, 40, 40, 168, 77, 141, 221, 114, 242, 18, 151, 87, 71, 188, 188, 124,
    225, 33, 177, 6, 134, 230, 43, 235, 27, 33, 254, 2, 104, 105, 0, 44, 0, 0, 0, 0, 6, 0, 4, 0, 0, 4, 18, 16, 20,
    245, 72, 26, 233, 149, 21, 76, 35, 139, 144, 36, 65, 18, 36, 65, 4, 0, 59};

palette_table palette() {
    palette_table p;
    for (int i = 0; i < 768; ++i) p[i] = static_cast<std::uint8_t>((i * 5) % 64);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_fuzz_seeds DIR\n", stderr);
        return 2;
    }
    root = argv[1];
    const palette_table pal = palette();
    for (int kind = 0; kind < 4; ++kind) {
        const std::vector<std::uint8_t> p = picture(kind);
        const std::string n = std::to_string(kind);
        if (kind < 3) seed("fuzz_k38", n + ".k38", encode_k38(p.data(), pal));
        seed("fuzz_pcx", n + ".pcx", encode_pcx(p.data(), pal));
        if (kind == 1 || kind == 3) {
            seed("fuzz_raw", n + ".raw", encode_raw(p.data(), pal));
            seed("fuzz_kr3", n + ".kr3", encode_kr3(p.data(), pal));
        }
        seed("fuzz_bmp", n + ".bmp", encode_bmp(p.data(), 16 + 40 * kind, 8 + 20 * kind, pal));
        indexed_picture png{24, 12, std::vector<std::uint8_t>(p.begin(), p.begin() + 24 * 12), pal};
        for (const char* harness : {"fuzz_png", "fuzz_png_stb"}) {
            seed(harness, n + ".png", encode_png(png, png_palette::whole));
            seed(harness, n + "-shown.png", encode_png(png, png_palette::used));
        }
        if (kind == 3) png_seeds(encode_png(png, png_palette::whole));
    }
    // A BMP compressed with RLE8, and one of the old size rule (bit count 4).
    std::vector<std::uint8_t> rle = encode_bmp(picture(2).data(), 8, 4, pal);
    rle[30] = 1;
    rle.resize(1078);
    for (std::uint8_t b : {4, 1, 0, 3, 5, 6, 7, 0, 0, 0, 2, 1, 1, 8, 9, 0, 0, 0, 1}) rle.push_back(b);
    seed("fuzz_bmp", "rle8.bmp", rle);
    std::vector<std::uint8_t> old = encode_bmp(picture(2).data(), 12, 3, pal);
    old[28] = 4;
    seed("fuzz_bmp", "old-rule.bmp", old);
    // Found by fuzzing: 27 bytes, pixels one byte after the palette's place
    // (a 12-byte header), so the palette has room for no entry.
    seed("fuzz_bmp", "no-palette-room.bmp",
         {'B', 'M', 27, 0, 0, 0, 0, 0, 0, 0, 27, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 8, 0, 0xEE});
    // Two small GIFs: an interlaced image at an offset with a local table
    // and a transparent index, and one behind a comment.
    seed("fuzz_gif", "offset.gif", offset_gif);
    seed("fuzz_gif", "comment.gif", comment_gif);
    seed("fuzz_gif_stb", "offset.gif", offset_gif);
    seed("fuzz_gif_stb", "comment.gif", comment_gif);
    // The palette files of other tools.
    for (palette_format format :
         {palette_format::own, palette_format::gpl, palette_format::jasc, palette_format::act, palette_format::hex})
        seed("fuzz_palette_formats", "palette" + std::to_string(static_cast<int>(format)),
             encode_palette(format, pal));
    // A BIT clipboard file of 10x5 and the palette file.
    std::vector<std::uint8_t> bit = {'B', 'M', 'P', '9', '8', 'n', 0, 0, 10, 0, 20, 0, 19, 0, 24, 0};
    for (int i = 0; i < 50; ++i) bit.push_back(static_cast<std::uint8_t>(i));
    bit.insert(bit.end(), pal.begin(), pal.end());
    seed("fuzz_bit", "10x5.bit", bit);
    seed("fuzz_palette", "pal.pal", std::vector<std::uint8_t>(pal.begin(), pal.end()));
    return 0;
}
