// The stroke frame shared by every drawing tool.
#include "tools/stroke.h"

#include <cstring>

#include "panel/map.h"
#include "panel/tool_settings.h"
#include "shell/mouse.h"
#include "shell/settings.h"
#include "tools/copier_paster.h"
#include "tools/flips_eraser_inverter.h"
#include "tools/maximizer.h"
#include "tools/shape_tools.h"
#include "tools/spray.h"
#include "tools/text_tool.h"
#include "vdu/pages.h"

namespace {
constexpr int map_panel = 293;   // the whole panel
}  // namespace

stroke_record drawing_area() {
    map_rect panel{};
    map_rect_of(map_panel, panel);
    stroke_record record{};
    record.left = 0;
    record.top = 0;
    record.right = 319;
    record.bottom = panel_visible ? static_cast<std::int16_t>(panel.y1 - 2) : std::int16_t(199);
    return record;
}

std::int16_t mouse_column() { return static_cast<std::int16_t>(mouse_x() / 2); }

std::int16_t clamped_row(const stroke_record& record) {
    std::int16_t y = mouse_y();
    return y > record.bottom ? record.bottom : y;
}

void show_pass(stroke_record& record) {
    copy_page(frame_page, screen_page);
    if (mouse_buttons() == 3) record.commit = false;
}

void handle_canvas_mouse() {
    stroke_record record = drawing_area();
    bool over_area = point_in_rect(record.left, record.top, record.right, record.bottom, mouse_column(), mouse_y());
    set_cursor_shape(over_area ? 2 : 1);
    if (!mouse_down()) return;
    // Both buttons, or the middle one, start nothing.
    switch (mouse_buttons()) {
        case 1: run_tool(record, left_colour); break;
        case 2: run_tool(record, right_colour); break;
        default: break;
    }
}

void run_tool(stroke_record& record, std::uint8_t colour) {
    record.x = mouse_column();
    record.y = mouse_y();
    record.commit = true;
    // A press on the panel, or on the row between it and the picture, draws nothing.
    if (record.y > record.bottom) return;
    switch (current_tool) {
        case 1: tool_free_hand(record, colour); break;
        case 2: tool_line(record, colour); break;
        case 3: tool_rectangle(record, colour); break;
        case 4: tool_circle(record, colour); break;
        case 5: tool_bar(record, colour); break;
        case 6: tool_text(record, colour); break;
        case 7: tool_spray(record, colour); break;
        case 8: tool_copier(record); break;
        case 9: tool_paster(record); break;
        case 10: tool_flip_horizontal(record); break;
        case 11: tool_flip_vertical(record); break;
        case 12: tool_colour_eraser(record); break;
        case 13: tool_maximizer(record); break;
        case 14: tool_colour_inverter(record); break;
        default: break;   // 15..22 have no tool
    }
    if (record.commit) std::memcpy(canvas_page, stage_page, static_cast<std::size_t>(record.bottom + 1) * page_width);
}
