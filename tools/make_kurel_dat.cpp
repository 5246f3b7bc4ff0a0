// Draws the splash picture and its palette with the program's own
// primitives and writes them as kurel380.dat: 64000 picture bytes, then 768
// palette bytes.
//
// Palette plan: 0..124 follow built-in palette 1 (the picture's scenery),
// 125..154 the title art (kept in front of the welcome flames), 155..199 the
// flame ramp from black (cold) to white (hottest), 200..255 the sky.
#include <cstdio>
#include <vector>

#include "vdu/font.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

void set_entry(palette_table& p, int i, int r, int g, int b) {
    p[3 * i] = static_cast<std::uint8_t>(r);
    p[3 * i + 1] = static_cast<std::uint8_t>(g);
    p[3 * i + 2] = static_cast<std::uint8_t>(b);
}

int mix(int a, int b, int step, int steps) { return a + (b - a) * step / steps; }

palette_table make_palette() {
    palette_table p = builtin_palette(1);
    // Title: 125..146 a gold-to-white shading, 147..154 dark outline shades.
    for (int i = 0; i < 22; ++i) set_entry(p, 125 + i, mix(63, 63, i, 21), mix(34, 63, i, 21), mix(0, 50, i, 21));
    for (int i = 0; i < 8; ++i) set_entry(p, 147 + i, 4 + i, 2 + i / 2, 10 + i);
    // Flames: black, deep red, orange, yellow, white.
    struct stop { int at, r, g, b; };
    const stop stops[] = {{155, 0, 0, 0}, {166, 32, 0, 0}, {178, 63, 16, 0}, {188, 63, 46, 0}, {199, 63, 63, 56}};
    for (int s = 0; s + 1 < 5; ++s) {
        const stop &a = stops[s], &b = stops[s + 1];
        for (int i = a.at; i <= b.at; ++i) {
            int k = i - a.at, n = b.at - a.at;
            set_entry(p, i, mix(a.r, b.r, k, n), mix(a.g, b.g, k, n), mix(a.b, b.b, k, n));
        }
    }
    // Sky: night blue to dusk violet.
    for (int i = 0; i < 56; ++i) set_entry(p, 200 + i, mix(1, 30, i, 55), mix(2, 10, i, 55), mix(12, 34, i, 55));
    return p;
}

// One glyph of the built-in font, each cell a square of scale pixels.
void draw_big_char(std::uint8_t code, int x, int y, int scale, int first_shade, page_handle page) {
    const std::uint8_t* glyph = &font_glyphs[25 * code];
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!glyph[5 * r + c]) continue;
            int x1 = x + c * scale, y1 = y + r * scale;
            // Outline shadow, then the cell shaded from top to bottom.
            fill_bar(std::int16_t(x1 + 2), std::int16_t(y1 + 2), std::int16_t(x1 + scale + 1),
                     std::int16_t(y1 + scale + 1), 147, page);
            for (int k = 0; k < scale; ++k) {
                int shade = first_shade + (r * scale + k) * 21 / (5 * scale);
                draw_line(std::int16_t(x1), std::int16_t(y1 + k), std::int16_t(x1 + scale - 1), std::int16_t(y1 + k),
                          static_cast<std::uint8_t>(shade), page);
            }
        }
    }
}

void draw_big_text(const char* text, int x, int y, int scale, page_handle page) {
    for (int i = 0; text[i]; ++i) draw_big_char(static_cast<std::uint8_t>(text[i]), x + i * 6 * scale, y, scale, 125, page);
}

// A filled disc, one row at a time.
void fill_disc(int cx, int cy, int r, std::uint8_t colour, page_handle page) {
    for (int dy = -r; dy <= r; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= r * r) ++dx;
        fill_bar(std::int16_t(cx - dx), std::int16_t(cy + dy), std::int16_t(cx + dx), std::int16_t(cy + dy), colour, page);
    }
}

void draw_scene(page_handle page) {
    // Sky gradient.
    for (int y = 0; y < 200; ++y) {
        fill_bar(0, std::int16_t(y), 319, std::int16_t(y), static_cast<std::uint8_t>(200 + y * 55 / 199), page);
    }
    // Stars.
    unsigned seed = 7;
    for (int i = 0; i < 90; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>((seed >> 8) % 320);
        seed = seed * 1103515245u + 12345u;
        int y = 40 + static_cast<int>((seed >> 8) % 90);
        put_pixel(std::int16_t(x), std::int16_t(y), i % 3 ? 24 : 31, page);
    }
    // Moon.
    fill_disc(268, 62, 12, 30, page);
    draw_circle(268, 62, 12, 27, page);
    fill_disc(272, 58, 3, 28, page);
    // Rolling hills in greens of palette 1.
    fill_disc(60, 230, 90, 2, page);
    fill_disc(60, 230, 86, 120, page);
    fill_disc(250, 250, 100, 2, page);
    fill_disc(250, 250, 96, 48, page);
    // An easel with a picture of colour bars.
    draw_line(140, 196, 160, 120, 6, page);
    draw_line(200, 196, 180, 120, 6, page);
    draw_line(170, 118, 170, 196, 6, page);
    fill_bar(138, 128, 202, 172, 15, page);
    draw_rect(137, 127, 203, 173, 8, page);
    for (int i = 0; i < 8; ++i) fill_bar(std::int16_t(142 + 7 * i), 132, std::int16_t(147 + 7 * i), 168, std::uint8_t(32 + 3 * i), page);
    // Title in front of the flames, and the version below the welcome box.
    draw_big_text("KUREL", 85, 6, 5, page);
    draw_text("version 3.80 for linux", 94, 112, 140, page);
    draw_text("version 3.80 for linux", 93, 111, 128, page);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_kurel_dat OUTPUT\n");
        return 2;
    }
    std::vector<std::uint8_t> page(page_bytes);
    draw_scene(page.data());
    palette_table palette = make_palette();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(page.data(), 1, page.size(), out) == page.size() &&
              std::fwrite(palette.data(), 1, palette.size(), out) == palette.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
