// Mouse tests against entries of the map and other screen rectangles.
#include "panel/map_mouse.h"

#include "services/settings.h"

bool mouse_in_rect(const map_rect& r) {
    // mouse_x counts two units to a page column, so 615 is column 307; rows need no scaling.
    return point_in_rect(r.x1, r.y1, r.x2, r.y2, static_cast<std::int16_t>(mouse_x() / 2), mouse_y());
}

bool map_pressed(int n, std::int16_t buttons) { return map_hovered(n) && mouse_buttons() == buttons; }

// While the panel is hidden the test stops here, without reading the mouse.
bool map_hovered(int n) { return panel_visible && mouse_in_rect(map_entry(n)); }

bool rect_pressed(const map_rect& rect, std::int16_t buttons) { return mouse_in_rect(rect) && mouse_buttons() == buttons; }

bool map_hovered(int n, const mouse_reading& mouse) {
    map_rect r = map_entry(n);
    // The column of a reading is already a page column and must not be halved again.
    return panel_visible && point_in_rect(r.x1, r.y1, r.x2, r.y2, mouse.column, mouse.row);
}

bool map_pressed(int n, std::int16_t buttons, const mouse_reading& mouse) {
    // Place and buttons belong to the same moment here.
    return map_hovered(n, mouse) && mouse.buttons == buttons;
}
