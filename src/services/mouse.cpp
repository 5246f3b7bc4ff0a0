// The five mouse queries through which the program sees the mouse driver.
#include "services/mouse.h"

#include "platform/platform.h"
#include "vdu/cursor.h"
#include "vdu/palette.h"

namespace {
struct driver_registers {
    std::int16_t buttons, x, y;
};

// In the web backend mouse_driver_state polls first, so any query here may show a due frame or
// yield to the browser before the registers are filled.
driver_registers read_driver() {
    driver_registers r{};
    mouse_driver_state(r.buttons, r.x, r.y);
    return r;
}
}  // namespace

bool mouse_present() { return mouse_driver_reset() == -1; }
std::int16_t mouse_buttons() { return read_driver().buttons; }
std::int16_t mouse_x() { return read_driver().x; }
std::int16_t mouse_y() { return read_driver().y; }
bool mouse_down() { return read_driver().buttons != 0; }

mouse_reading read_mouse() {
    // One reading fills all three fields; separate queries would poll each time and could mix
    // different moments.
    driver_registers r = read_driver();
    return {static_cast<std::int16_t>(r.x / 2), r.y, r.buttons};
}

void draw_mouse_cursor() {
    draw_cursor(static_cast<std::int16_t>(mouse_x() / 2), mouse_y(), ui_face, frame_page);
}
