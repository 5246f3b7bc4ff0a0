// The mouse driver's view of a pointer, shared by the window and the browser
// backends: a position on the 4:3 picture mapped to the driver's 640x200,
// and buttons as the driver's mask, with a short click held long enough to
// be seen.
#pragma once

#include <cstdint>

// The logical size the picture is shown at: 320x200 stretched to 4:3.
constexpr int logical_width = 320;
constexpr int logical_height = 240;

// Maps a position in logical coordinates to the driver's x 0..639 and
// y 0..199, clamped, so the letterbox never gives a value out of range.
void driver_position(float logical_x, float logical_y, std::int16_t& x, std::int16_t& y);

// A press is reported as held for at least this long, so a click shorter
// than a frame is still seen by a program that polls once a frame.
constexpr std::uint64_t min_press_ms = 40;

// Time (milliseconds) until which each driver button (left, right, middle)
// counts as held; and whether a press has not yet been read: a press is held
// for min_press_ms from its first reading on, however late that reading
// comes (a tap on a busy page).
extern std::uint64_t button_held_until[3];
extern bool button_press_unseen[3];

// Notes a press of the driver button with this mask bit (0 left, 1 right,
// 2 middle) at time now_ms.
void note_driver_button_press(int bit, std::uint64_t now_ms);

// The driver's mask: the buttons held now, and those whose press was first
// read shortly before now_ms.
std::int16_t driver_buttons_held(std::int16_t held_mask, std::uint64_t now_ms);
