// The mouse driver's buttons as the browser backend reports them: a press
// counts as held for a short while from the first reading after it, so that
// a tap is never lost however late the program looks.
#include "platform/input/driver_mouse.h"

#include <gtest/gtest.h>

namespace {

struct reading {
    std::int16_t held;     // the buttons the pointer holds at the reading
    std::uint64_t at_ms;
    std::int16_t mask;     // what the driver reports
};

struct press_case {
    const char* what;
    int bit;               // the button pressed at time 1000
    reading readings[3];
};

const press_case press_cases[] = {
    {"a tap read at once", 0, {{0, 1000, 1}, {0, 1039, 1}, {0, 1040, 0}}},
    {"a tap read a little later", 0, {{0, 1010, 1}, {0, 1049, 1}, {0, 1050, 0}}},
    {"a tap read only long after", 0, {{0, 1500, 1}, {0, 1539, 1}, {0, 1540, 0}}},
    {"a press still held", 0, {{1, 1500, 1}, {1, 1600, 1}, {0, 1700, 0}}},
    {"the right button's tap", 1, {{0, 1200, 2}, {0, 1239, 2}, {0, 1240, 0}}},
};

TEST(driver_mouse, a_press_is_seen_at_least_once) {
    for (const press_case& c : press_cases) {
        driver_buttons_held(0, 0);   // nothing left from the case before
        for (auto& until : button_held_until) until = 0;
        note_driver_button_press(c.bit, 1000);
        for (const reading& r : c.readings) EXPECT_EQ(driver_buttons_held(r.held, r.at_ms), r.mask) << c.what << " at " << r.at_ms;
    }
}

}  // namespace
