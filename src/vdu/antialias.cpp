// Anti-aliased drawing: the stepping of the plain shapes, with a soft halo at every point.
#include "vdu/antialias.h"

#include <algorithm>
#include <array>

#include "vdu/shapes.h"

namespace {

int distance(int a, int b) { return a > b ? a - b : b - a; }

bool on_page(int x, int y) { return x >= 0 && x < page_width && y >= 0 && y < page_height; }

// The palette index nearest to the half-way mix of entries p and colour,
// by a scan of all 256 entries.
std::uint8_t nearest_mix(std::uint8_t p, std::uint8_t colour, const palette_table& palette) {
    const int r = (palette[3 * p] + palette[3 * colour]) / 2;
    const int g = (palette[3 * p + 1] + palette[3 * colour + 1]) / 2;
    const int b = (palette[3 * p + 2] + palette[3 * colour + 2]) / 2;
    int best = 63 + 63 + 63;
    std::uint8_t result = 0;
    for (int i = 0; i < 256; ++i) {
        const int d = distance(r, palette[3 * i]) + distance(g, palette[3 * i + 1]) + distance(b, palette[3 * i + 2]);
        // Among equally near entries the last one wins, but an exact match
        // ends the scan, so of several exact matches the first wins.
        if (d <= best) {
            best = d;
            result = static_cast<std::uint8_t>(i);
        }
        if (d == 0) break;
    }
    return result;
}

// The answers of nearest_mix for one palette, found as they are first asked
// for. They hold while every drawing gets a palette equal to that one; a
// palette that differs in any byte, whatever changed it, forgets them all.
struct mix_answers {
    palette_table palette{};
    std::uint32_t generation = 0;                  // 0: no palette yet
    std::array<std::uint32_t, 256> row_generation{};   // a colour's row holds for this generation
    std::array<std::int16_t, 256 * 256> answer{};  // [colour][pixel]; -1 not yet known
};
mix_answers answers;

void use_palette(const palette_table& palette) {
    if (answers.generation != 0 && palette == answers.palette) return;
    answers.palette = palette;
    if (++answers.generation == 0) {
        answers.row_generation.fill(0);
        answers.generation = 1;
    }
}

std::uint8_t known_blend(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page) {
    std::int16_t* row = answers.answer.data() + 256 * colour;
    if (answers.row_generation[colour] != answers.generation) {
        std::fill(row, row + 256, std::int16_t{-1});
        answers.row_generation[colour] = answers.generation;
    }
    const std::uint8_t p = get_pixel(x, y, page);
    if (row[p] < 0) row[p] = nearest_mix(p, colour, answers.palette);
    return static_cast<std::uint8_t>(row[p]);
}

void plot(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page) {
    put_pixel(x, y, colour, page);
    // In this order; each neighbour is read after the writes before it.
    const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : neighbours) {
        if (!on_page(n[0], n[1])) continue;
        auto nx = static_cast<std::int16_t>(n[0]), ny = static_cast<std::int16_t>(n[1]);
        put_pixel(nx, ny, known_blend(nx, ny, colour, page), page);
    }
}

void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
          page_handle page) {
    step_line(x1, y1, x2, y2, [&](std::int16_t x, std::int16_t y) { plot(x, y, colour, page); });
}

}  // namespace

std::uint8_t blend_colour(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page,
                          const palette_table& palette) {
    use_palette(palette);
    return known_blend(x, y, colour, page);
}

void aa_plot(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page, const palette_table& palette) {
    use_palette(palette);
    plot(x, y, colour, page);
}

void draw_aa_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                  page_handle page, const palette_table& palette) {
    use_palette(palette);
    line(x1, y1, x2, y2, colour, page);
}

void draw_aa_rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                  page_handle page, const palette_table& palette) {
    use_palette(palette);
    line(x1, y1, x2, y1, colour, page);
    line(x2, y1, x2, y2, colour, page);
    line(x2, y2, x1, y2, colour, page);
    line(x1, y2, x1, y1, colour, page);
}

void draw_aa_circle(std::int16_t cx, std::int16_t cy, std::int16_t r, std::uint8_t colour, page_handle page,
                    const palette_table& palette) {
    use_palette(palette);
    step_circle(cx, cy, r, [&](int x, int y) {
        plot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour, page);
    });
}
