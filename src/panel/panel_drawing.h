// Drawing of the control panel into frame_page, from the map and the UI colour roles.
#pragma once

#include <cstdint>

#include "panel/map.h"

// The whole panel: background, colour grid and marks, colour boxes, status
// box, tool buttons with their icons, and the four command buttons.
void draw_panel();

// The first row of the page that draw_panel covers (the outline above the
// panel): it draws every pixel from there to the bottom of the page.
int panel_top_row();

// The panel drawn last is kept and reused while nothing it shows has
// changed; after this the next draw_panel draws everything again.
void forget_panel_image();

// Only the colour grid with its frame, the two colour boxes and the colour
// marks: what the maximizer's dialog keeps up to date.
void draw_colour_area();

// A filled box with a sunken frame and an inner light-gray outline.
void draw_colour_box(const map_rect& rect, std::uint8_t colour);
