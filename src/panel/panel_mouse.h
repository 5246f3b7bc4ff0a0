// Everything the mouse does outside a dialog, once a frame: the status line,
// drawing strokes, colour picking, the panel's commands, the tool-setting
// prompts and tool selection.
#pragma once

#include <cstdint>

#include "panel/map.h"

void handle_mouse();

// The panel is shown, the mouse is inside entry n (edges included) and
// mouse_buttons equals buttons exactly.
bool map_pressed(int n, std::int16_t buttons);

// The panel is shown and the mouse is inside entry n.
bool map_hovered(int n);

// The mouse is inside rect and mouse_buttons equals buttons exactly, whether
// the panel is shown or not.
bool rect_pressed(const map_rect& rect, std::int16_t buttons);

// The prompts opened by a right press on the spray, paster and eraser buttons.
void ask_spray_size();
void ask_paster_mode();
void ask_eraser_size();
