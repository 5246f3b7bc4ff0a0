// The two flips, the colour inverter and the colour eraser. Each shows its
// effect live and is fixed where the button is released; only the last
// position survives, since every pass starts again from stage_page.
#include "tools/flips_eraser_inverter.h"

#include <algorithm>

#include "panel/tool_settings.h"
#include "services/mouse.h"
#include "vdu/pages.h"

namespace {

enum class area_change { flip_horizontal, flip_vertical, invert };

std::uint8_t& pixel(page_handle page, int x, int y) { return page[x + page_width * y]; }

// The selection grows only down and to the right of the anchor, and stays
// inside the drawing area.
void change_area(stroke_record& record, area_change kind) {
    record.commit = true;
    const int ax = record.x, ay = record.y;
    do {
        copy_page(stage_page, frame_page);
        const int x = std::max<int>(mouse_column(), ax);
        const int y = std::min<int>(std::max<int>(mouse_y(), ay), record.bottom);
        // The flips read the picture itself, so the preview always mirrors
        // the unflipped picture.
        for (int i = ay; i <= y; ++i) {
            for (int j = ax; j <= x; ++j) {
                switch (kind) {
                    case area_change::flip_horizontal: pixel(frame_page, j, i) = pixel(canvas_page, ax + x - j, i); break;
                    case area_change::flip_vertical: pixel(frame_page, j, i) = pixel(canvas_page, j, y + ay - i); break;
                    case area_change::invert: pixel(frame_page, j, i) ^= left_colour; break;
                }
            }
        }
        show_pass(record);
    } while (mouse_down());
    copy_page(frame_page, stage_page);
}

}  // namespace

void tool_flip_horizontal(stroke_record& record) { change_area(record, area_change::flip_horizontal); }

void tool_flip_vertical(stroke_record& record) { change_area(record, area_change::flip_vertical); }

void tool_colour_inverter(stroke_record& record) { change_area(record, area_change::invert); }

void tool_colour_eraser(stroke_record& record) {
    do {
        copy_page(stage_page, frame_page);
        const int s = eraser_size;
        int x = mouse_column() - s / 2, y = mouse_y() - s / 2;
        // Pushed away from the top and left edges, then from the bottom and right.
        if (x < 0) x = 0;
        if (y < 0) y = 0;
        if (y + s > record.bottom) y = record.bottom - s;
        if (x + s > record.right) x = record.right - s;
        // A square larger than the drawing area would start above row 0 or
        // left of column 0: it is cut to the drawing area.
        const int top = std::max(y, 0), left = std::max(x, 0);
        const int last_row = std::min<int>(y + s, record.bottom), last_column = std::min<int>(x + s, record.right);
        for (int i = top; i <= last_row; ++i) {
            for (int j = left; j <= last_column; ++j) {
                if (pixel(frame_page, j, i) == right_colour) pixel(frame_page, j, i) = left_colour;
            }
        }
        show_pass(record);
    } while (mouse_down());
    copy_page(frame_page, stage_page);
}
