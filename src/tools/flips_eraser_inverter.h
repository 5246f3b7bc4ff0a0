// Tools that change an area of the picture in place: the two flips, the
// colour eraser and the colour inverter.
#pragma once

#include "tools/stroke.h"

void tool_flip_horizontal(stroke_record& record);
void tool_flip_vertical(stroke_record& record);
void tool_colour_inverter(stroke_record& record);

// Replaces right_colour by left_colour in an (eraser_size + 1)-pixel square at the mouse.
void tool_colour_eraser(stroke_record& record);
