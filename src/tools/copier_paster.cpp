// The copier and the paster. The clipboard picture is columns
// 0..clipboard_width - 1 of rows 0..clipboard_last_row of clipboard_page.
#include "tools/copier_paster.h"

#include <algorithm>
#include <cstring>

#include "panel/tool_settings.h"
#include "services/mouse.h"
#include "services/settings.h"
#include "tools/clipboard.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"

namespace {

// The copier's selection grows only down and to the right of the anchor.
void selection_corner(const stroke_record& record, std::int16_t& x, std::int16_t& y) {
    x = std::max(mouse_column(), record.x);
    y = std::min(std::max(mouse_y(), record.y), record.bottom);
}

// One paste at (x, y) into frame_page. The moves of the paste keep a sound
// extent on the page; the row and column bounds below also keep any other
// extent from reading outside clipboard_page or writing outside frame_page.
void paste_at(const stroke_record& record, std::int16_t x, int y) {
    const int last_row = clipboard_last_row;
    if (y + last_row > record.bottom) y = record.bottom - last_row;
    // Cut on the right, not moved: column 319 is never pasted into.
    int w = clipboard_width;
    if (x + w > 319) w = 319 - x;
    if (w <= 0) return;
    const int first_row = std::max(y, 0);
    const int end_row = std::min({y + last_row, y + page_height - 1, static_cast<int>(record.bottom)});
    for (int j = first_row; j <= end_row; ++j) {
        const std::uint8_t* source = clipboard_page + (j - y) * page_width;
        std::uint8_t* target = frame_page + j * page_width + x;
        if (!paster_transparent) {
            std::memcpy(target, source, static_cast<std::size_t>(w));
            continue;
        }
        for (int k = 0; k < w; ++k) {
            if (source[k] != transparent_colour) target[k] = source[k];
        }
    }
}

}  // namespace

void tool_copier(stroke_record& record) {
    std::int16_t x = record.x, y = record.y;
    do {
        copy_page(stage_page, frame_page);
        selection_corner(record, x, y);
        draw_rect(record.x, record.y, x, y, ui_white, frame_page);
        show_pass(record);
    } while (mouse_down());
    if (record.commit) {
        const int width = x - record.x + 1;
        for (int i = record.y; i <= y; ++i) {
            std::memcpy(clipboard_page + (i - record.y) * page_width, canvas_page + i * page_width + record.x,
                        static_cast<std::size_t>(width));
        }
        clipboard_width = static_cast<std::int16_t>(width);
        clipboard_last_row = static_cast<std::int16_t>(y - record.y);
    }
    // The picture is never changed, and the next frame is composed afresh.
    record.commit = false;
}

void tool_paster(stroke_record& record) {
    // A single row is never pasted.
    if (clipboard_width == 0 || clipboard_last_row == 0) return;
    do {
        copy_page(stage_page, frame_page);
        const std::int16_t x = mouse_column(), y = mouse_y();
        // A clipboard taller than the drawing area cannot float over the picture.
        if (panel_visible && clipboard_last_row > record.bottom) continue;
        paste_at(record, x, y);
        show_pass(record);
    } while (mouse_down());
    copy_page(frame_page, stage_page);
}
