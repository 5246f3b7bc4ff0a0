// Mouse tests against entries of the map and other screen rectangles.
#pragma once

#include <cstdint>

#include "panel/map.h"
#include "services/mouse.h"

// The mouse is inside rect (edges included); every test reads the mouse afresh.
bool mouse_in_rect(const map_rect& rect);

// The panel is shown, the mouse is inside entry n (edges included) and
// mouse_buttons equals buttons exactly.
bool map_pressed(int n, std::int16_t buttons);

// The panel is shown and the mouse is inside entry n.
bool map_hovered(int n);

// The mouse is inside rect and mouse_buttons equals buttons exactly, whether
// the panel is shown or not.
bool rect_pressed(const map_rect& rect, std::int16_t buttons);

// map_pressed and map_hovered on one reading of the mouse.
bool map_pressed(int n, std::int16_t buttons, const mouse_reading& mouse);
bool map_hovered(int n, const mouse_reading& mouse);
