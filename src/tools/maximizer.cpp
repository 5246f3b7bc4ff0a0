// The maximizer. Phase one marks the square under the mouse while the button
// is held; phase two is a movable box showing the square enlarged, whose cells
// set pixels to left_colour or right_colour. Edits go straight into
// stage_page; "ok" commits them, "cancel" lets the next frame drop them.
#include "tools/maximizer.h"

#include "panel/boxes.h"
#include "panel/panel_drawing.h"
#include "panel/tool_settings.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "services/settings.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"

namespace {

constexpr int zoom = 3;
constexpr int square = 30;

std::uint8_t& pixel(page_handle page, int x, int y) { return page[x + page_width * y]; }

struct box_layout {
    map_rect body, title, ok, cancel;
};

box_layout layout(std::int16_t x1, std::int16_t y1) {
    const auto x2 = static_cast<std::int16_t>(x1 + square * zoom + 10);
    const auto y2 = static_cast<std::int16_t>(y1 + square * zoom + 25);
    box_layout b{};
    b.body = {x1, y1, x2, y2};
    b.title = {x1, y1, x2, std::int16_t(y1 + 7)};
    b.ok = {std::int16_t(x1 + 5), std::int16_t(y2 - 15), std::int16_t(x1 + 45), std::int16_t(y2 - 5)};
    b.cancel = {std::int16_t(x2 - 45), std::int16_t(y2 - 15), std::int16_t(x2 - 5), std::int16_t(y2 - 5)};
    return b;
}

map_rect cell(const box_layout& b, int j, int i) {
    const auto x = static_cast<std::int16_t>(b.body.x1 + 5 + zoom * j);
    const auto y = static_cast<std::int16_t>(b.body.y1 + 8 + zoom * i);
    return {x, y, std::int16_t(x + zoom - 1), std::int16_t(y + zoom - 1)};
}

bool mouse_in(const map_rect& r) { return point_in_rect(r.x1, r.y1, r.x2, r.y2, mouse_column(), mouse_y()); }

// Phase one: the square follows the mouse, XORed with left_colour. Its last
// row may be the drawing area's last, its last column is at most 318.
void mark_square(const stroke_record& record, int& sx, int& sy) {
    do {
        copy_page(stage_page, frame_page);
        sx = mouse_column();
        sy = mouse_y();
        if (sy + square - 1 > record.bottom) sy = record.bottom - (square - 1);
        if (sx + square > record.right) sx = record.right - square;
        for (int i = sy; i < sy + square; ++i) {
            for (int j = sx; j < sx + square; ++j) pixel(frame_page, j, i) ^= left_colour;
        }
        copy_page(frame_page, screen_page);
    } while (mouse_down());
}

// Colour picking from the panel's grid while the box is open; the redrawn
// colour area is kept in the background.
void pick_colours() {
    for (int n = 1; n <= 256; ++n) {
        map_rect r{};
        map_rect_of(n, r);
        if (!panel_visible || !mouse_in(r)) continue;
        const auto index = static_cast<std::uint8_t>(n - 1);
        switch (mouse_buttons()) {
            case 1: left_colour = index; break;
            case 2: right_colour = index; break;
            case 3: left_colour = right_colour = index; break;
            default: break;
        }
        draw_colour_area();
        copy_page(frame_page, stage_page);
    }
}

void draw_cells(const box_layout& b, int sx, int sy, bool dragging) {
    for (int i = 0; i < square; ++i) {
        for (int j = 0; j < square; ++j) {
            const map_rect c = cell(b, j, i);
            std::uint8_t& target = pixel(stage_page, sx + j, sy + i);
            if (!dragging && mouse_in(c)) {
                // Both buttons set nothing.
                switch (mouse_buttons()) {
                    case 1: target = left_colour; break;
                    case 2: target = right_colour; break;
                    default: break;
                }
            }
            fill_bar(c.x1, c.y1, c.x2, c.y2, target, frame_page);
        }
    }
}

}  // namespace

void tool_maximizer(stroke_record& record) {
    record.commit = false;
    int sx = 0, sy = 0;
    mark_square(record, sx, sy);

    set_cursor_shape(1);
    std::int16_t x1 = 50, y1 = 10;
    bool dragging = false, done = false;
    while (!done) {
        // Closing the window is the box's cancel.
        if (close_requested()) break;
        if (!mouse_down()) dragging = false;
        if (dragging) {
            // Centred on the mouse column, the title strip under the pointer.
            x1 = static_cast<std::int16_t>(mouse_column() - (square * zoom + 10) / 2);
            y1 = static_cast<std::int16_t>(mouse_y() - 4);
        }
        const box_layout b = layout(x1, y1);
        copy_page(stage_page, frame_page);
        if (!mouse_in(b.body)) pick_colours();
        draw_raised_box(b.body, ui_light_gray);
        draw_caption_box(b.ok, "ok", ui_light_gray);
        draw_caption_box(b.cancel, "cancel", ui_light_gray);
        draw_cells(b, sx, sy, dragging);
        if (mouse_down()) {
            if (mouse_in(b.ok)) {
                record.commit = true;
                done = true;
            } else if (mouse_in(b.cancel)) {
                done = true;
            } else if (mouse_in(b.title)) {
                dragging = true;
            }
        }
        draw_mouse_cursor();
        copy_page(frame_page, screen_page);
    }
    copy_page(stage_page, frame_page);
    while (mouse_down()) {
    }
}
