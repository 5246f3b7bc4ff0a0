// Lines, rectangle outlines, filled bars and circle outlines.
#pragma once

#include <cstdint>

#include "vdu/pages.h"

void draw_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
               page_handle page);
void draw_rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
               page_handle page);
void fill_bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
              page_handle page);
void draw_circle(std::int16_t cx, std::int16_t cy, std::int16_t r, std::uint8_t colour, page_handle page);

// The stepping of draw_line, shared with its anti-aliased twin: calls
// plot(x, y) for each of the line's points in order.
template <typename Plot>
void step_line(int x1, int y1, int x2, int y2, Plot plot) {
    int dx = x2 - x1, dy = y2 - y1;
    int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // Equal spans are y-major.
    bool x_major = adx > ady;
    int straight_x = x_major ? sx : 0, straight_y = x_major ? 0 : sy;
    int long_span = x_major ? adx : ady, short_span = x_major ? ady : adx;
    int acc = long_span / 2;
    int x = x1, y = y1;
    for (int i = 0; i <= long_span; ++i) {
        plot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        acc += short_span;
        if (acc >= long_span) {
            acc -= long_span;
            x += sx;
            y += sy;
        } else {
            x += straight_x;
            y += straight_y;
        }
    }
}

// The midpoint stepping of draw_circle: calls plot(x, y) for the eight
// octant points of each step, in the order the anti-aliased form relies on.
template <typename Plot>
void step_circle(int cx, int cy, int r, Plot plot) {
    int x = 0, y = r;
    // The decision 1.25 - r, kept as the whole number e = d - 0.25.
    int e = 1 - r;
    auto octants = [&] {
        plot(cx + x, cy + y);
        plot(cx - x, cy + y);
        plot(cx - y, cy + x);
        plot(cx - y, cy - x);
        plot(cx - x, cy - y);
        plot(cx + x, cy - y);
        plot(cx + y, cy - x);
        plot(cx + y, cy + x);
    };
    octants();
    while (y > x) {
        if (e < 0) {
            e += 2 * x + 3;
            x += 1;
        } else {
            e += 2 * (x - y) + 5;
            x += 1;
            y -= 1;
        }
        octants();
    }
}
