// Anti-aliased drawing: the stepping of the plain shapes, with a soft halo at every point.
#include "vdu/antialias.h"

#include "vdu/shapes.h"

namespace {

int distance(int a, int b) { return a > b ? a - b : b - a; }

bool on_page(int x, int y) { return x >= 0 && x < page_width && y >= 0 && y < page_height; }

}  // namespace

std::uint8_t blend_colour(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page,
                          const palette_table& palette) {
    const std::uint8_t p = get_pixel(x, y, page);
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

void aa_plot(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page, const palette_table& palette) {
    put_pixel(x, y, colour, page);
    // In this order; each neighbour is read after the writes before it.
    const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : neighbours) {
        if (!on_page(n[0], n[1])) continue;
        auto nx = static_cast<std::int16_t>(n[0]), ny = static_cast<std::int16_t>(n[1]);
        put_pixel(nx, ny, blend_colour(nx, ny, colour, page, palette), page);
    }
}

void draw_aa_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                  page_handle page, const palette_table& palette) {
    step_line(x1, y1, x2, y2, [&](std::int16_t x, std::int16_t y) { aa_plot(x, y, colour, page, palette); });
}

void draw_aa_rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                  page_handle page, const palette_table& palette) {
    draw_aa_line(x1, y1, x2, y1, colour, page, palette);
    draw_aa_line(x2, y1, x2, y2, colour, page, palette);
    draw_aa_line(x2, y2, x1, y2, colour, page, palette);
    draw_aa_line(x1, y2, x1, y1, colour, page, palette);
}

void draw_aa_circle(std::int16_t cx, std::int16_t cy, std::int16_t r, std::uint8_t colour, page_handle page,
                    const palette_table& palette) {
    step_circle(cx, cy, r, [&](int x, int y) {
        aa_plot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour, page, palette);
    });
}
