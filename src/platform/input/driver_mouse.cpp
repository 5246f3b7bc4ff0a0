// Pointer position and buttons in the mouse driver's terms.
#include "platform/input/driver_mouse.h"

#include <algorithm>
#include <cmath>

// A press sets a deadline and an unseen flag for its button; the next reading of the mask extends
// the deadline if needed and clears the flag. Reading therefore changes state, and only the first
// reading after a press can prolong it.
std::uint64_t button_held_until[3] = {0, 0, 0};
bool button_press_unseen[3] = {false, false, false};

void driver_position(float logical_x, float logical_y, std::int16_t& x, std::int16_t& y) {
    // The middle of the picture, 160, 120, becomes 320, 100.
    const float column = std::floor(logical_x * 640.0f / logical_width);
    const float row = std::floor(logical_y * 200.0f / logical_height);
    x = static_cast<std::int16_t>(std::clamp(column, 0.0f, 639.0f));
    y = static_cast<std::int16_t>(std::clamp(row, 0.0f, 199.0f));
}

void note_driver_button_press(int bit, std::uint64_t now_ms) {
    if (bit < 0 || bit >= 3) return;
    button_held_until[bit] = now_ms + min_press_ms;
    button_press_unseen[bit] = true;
}

// A press noted at 1000 and first read at 1500 is reported through 1539, even if the button was
// released long before.
std::int16_t driver_buttons_held(std::int16_t held_mask, std::uint64_t now_ms) {
    std::int16_t mask = static_cast<std::int16_t>(held_mask & 7);
    for (int i = 0; i < 3; ++i) {
        // A press first read late is held from that reading on.
        if (button_press_unseen[i]) button_held_until[i] = std::max(button_held_until[i], now_ms + min_press_ms);
        button_press_unseen[i] = false;
        if (now_ms < button_held_until[i]) mask = static_cast<std::int16_t>(mask | (1 << i));
    }
    return mask;
}
