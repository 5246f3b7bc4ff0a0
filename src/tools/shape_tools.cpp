// Free hand, line, rectangle, circle and bar. Free hand accumulates its
// segments; the others are rubber-banded from the anchor and fixed where
// the button is released. Anti-aliasing is read in every pass.
#include "tools/shape_tools.h"

#include "services/mouse.h"
#include "services/settings.h"
#include "vdu/antialias.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"

namespace {

enum class shape { line, rectangle, bar };

void rubber_band(stroke_record& record, std::uint8_t colour, shape kind) {
    do {
        copy_page(stage_page, frame_page);
        std::int16_t mx = mouse_column(), my = clamped_row(record);
        switch (kind) {
            case shape::line:
                if (antialias) {
                    draw_aa_line(record.x, record.y, mx, my, colour, frame_page, current_palette);
                } else {
                    draw_line(record.x, record.y, mx, my, colour, frame_page);
                }
                break;
            case shape::rectangle:
                if (antialias) {
                    draw_aa_rect(record.x, record.y, mx, my, colour, frame_page, current_palette);
                } else {
                    draw_rect(record.x, record.y, mx, my, colour, frame_page);
                }
                break;
            case shape::bar: fill_bar(record.x, record.y, mx, my, colour, frame_page); break;
        }
        show_pass(record);
    } while (mouse_down());
    copy_page(frame_page, stage_page);
}

}  // namespace

void tool_free_hand(stroke_record& record, std::uint8_t colour) {
    do {
        copy_page(stage_page, frame_page);
        std::int16_t mx = mouse_column(), my = clamped_row(record);
        if (antialias) {
            draw_aa_line(record.x, record.y, mx, my, colour, frame_page, current_palette);
        } else {
            draw_line(record.x, record.y, mx, my, colour, frame_page);
        }
        record.x = mx;
        record.y = my;
        // Each pass builds on the last.
        copy_page(frame_page, stage_page);
        show_pass(record);
    } while (mouse_down());
}

void tool_line(stroke_record& record, std::uint8_t colour) { rubber_band(record, colour, shape::line); }

void tool_rectangle(stroke_record& record, std::uint8_t colour) { rubber_band(record, colour, shape::rectangle); }

void tool_bar(stroke_record& record, std::uint8_t colour) { rubber_band(record, colour, shape::bar); }

void tool_circle(stroke_record& record, std::uint8_t colour) {
    do {
        copy_page(stage_page, frame_page);
        // Only the column sets the radius.
        int r = mouse_column() - record.x;
        if (r < 0) r = -r;
        // With the panel shown the lowest point stops on the drawing area's last row.
        if (record.y + r > record.bottom && record.bottom < 199) {
            r = record.bottom - record.y;
            if (r < 0) r = -r;
        }
        auto radius = static_cast<std::int16_t>(r);
        if (antialias) {
            draw_aa_circle(record.x, record.y, radius, colour, frame_page, current_palette);
        } else {
            draw_circle(record.x, record.y, radius, colour, frame_page);
        }
        show_pass(record);
    } while (mouse_down());
    copy_page(frame_page, stage_page);
}
