// Lines, rectangle outlines, filled bars and circle outlines.
#include "vdu/shapes.h"

#include <cstring>

// Draws outlines through the clipped writers and bars straight into the page. Sloping lines and
// circles take their points from step_line and step_circle and set them one by one, while level
// and upright lines become single runs. Rectangles are four such lines.
void draw_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
               page_handle page) {
    // A level or upright line sets exactly the points between its ends.
    if (y1 == y2) return put_row(x1, x2, y1, colour, page);
    if (x1 == x2) return put_column(x1, y1, y2, colour, page);
    step_line(x1, y1, x2, y2, [&](std::int16_t x, std::int16_t y) { put_pixel(x, y, colour, page); });
}

void draw_rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
               page_handle page) {
    draw_line(x1, y1, x2, y1, colour, page);
    draw_line(x2, y1, x2, y2, colour, page);
    draw_line(x2, y2, x1, y2, colour, page);
    draw_line(x1, y2, x1, y1, colour, page);
}

// Cuts to the page but ignores the clip window. Bars wholly past one edge are dropped first, since
// clamping would turn columns 330 to 340 into a strip at 319. A bar from -10 to 20 becomes 0 to
// 20, 21 pixels wide.
void fill_bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
              page_handle page) {
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 > 319 && x2 > 319) || (y1 > 199 && y2 > 199)) return;
    auto clamp = [](int v, int high) { return v < 0 ? 0 : v > high ? high : v; };
    int cx1 = clamp(x1, 319), cx2 = clamp(x2, 319), cy1 = clamp(y1, 199), cy2 = clamp(y2, 199);
    int left = cx1 < cx2 ? cx1 : cx2;
    int width = (cx2 > cx1 ? cx2 - cx1 : cx1 - cx2) + 1;
    int height = cy2 > cy1 ? cy2 - cy1 : cy1 - cy2;
    int step = cy1 > cy2 ? -1 : 1;
    for (int i = 0; i <= height; ++i) {
        std::memset(page + (cy1 + step * i) * page_width + left, colour, width);
    }
}

void draw_circle(std::int16_t cx, std::int16_t cy, std::int16_t r, std::uint8_t colour, page_handle page) {
    step_circle(cx, cy, r, [&](int x, int y) {
        put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour, page);
    });
}
