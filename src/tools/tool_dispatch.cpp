// Starts a stroke of the selected tool from the mouse and commits it.
#include "tools/tool_dispatch.h"

#include <cstring>

#include "history/undo_history.h"
#include "panel/map.h"
#include "panel/tool_settings.h"
#include "services/mouse.h"
#include "tools/copier_paster.h"
#include "tools/flips_eraser_inverter.h"
#include "tools/maximizer.h"
#include "tools/shape_tools.h"
#include "tools/spray.h"
#include "tools/text_tool.h"
#include "vdu/pages.h"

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
    if (record.commit) {
        const std::size_t bytes = static_cast<std::size_t>(record.bottom + 1) * page_width;
        record_commit(stage_page, bytes);
        std::memcpy(canvas_page, stage_page, bytes);
    }
}
