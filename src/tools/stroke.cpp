// The stroke helpers every drawing tool shares.
#include "tools/stroke.h"

#include "panel/map.h"
#include "services/mouse.h"
#include "services/settings.h"
#include "vdu/pages.h"

namespace {
constexpr int map_panel = 293;   // the whole panel
}  // namespace

stroke_record drawing_area() {
    map_rect panel{};
    map_rect_of(map_panel, panel);
    // Anchor and commit flag start zeroed; run_tool fills them in before a tool runs.
    stroke_record record{};
    record.left = 0;
    record.top = 0;
    record.right = 319;
    // Ends two rows above the panel's top edge: a top of 136 gives 134, leaving row 135 between
    // them.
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
    // Clears the flag without ending the caller's loop, which keeps drawing until release.
    if (mouse_buttons() == 3) record.commit = false;
}
