// The frame loop and its keyboard commands.
#pragma once

#include <cstdint>

// State that lives only while the main loop runs.
struct main_loop_state {
    bool cursor_xor_wanted = true;   // key X
    bool show_fps = false;           // key F
    bool show_swatches = false;      // key R
    std::int16_t frames_counted = 0;
    std::int16_t fps_value = 0;
    int last_second = 0;
};

// One pass of the frame loop: compose the canvas, the mouse's work, the
// panel and at most one key's command into frame_page, and show it.
void main_loop_frame(main_loop_state& s);

// Shows the splash and the welcome box, then runs frames until the user
// confirms quitting, and fades the picture out.
void main_loop();

// Asks "sure to quit:"; a confirmed answer sets quit_requested.
void confirm_quit();

// The seconds field (0..59) of the DOS time of day.
int dos_seconds();
