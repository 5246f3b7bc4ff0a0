// The five mouse queries through which the program sees the mouse driver.
// Each query is a fresh reading; nothing is cached.
#pragma once

#include <cstdint>

bool mouse_present();
std::int16_t mouse_buttons();
std::int16_t mouse_x();   // 0..639; halve it for the column
std::int16_t mouse_y();
bool mouse_down();

// One reading of the driver, for a run of tests with nothing modal between
// them: the column (x halved), the row and the buttons of the same moment.
struct mouse_reading {
    std::int16_t column;
    std::int16_t row;
    std::int16_t buttons;
};
mouse_reading read_mouse();

// Draws the cursor at the pointer into frame_page, once a frame, after the
// frame has been composed.
void draw_mouse_cursor();
