// Free hand, line, rectangle, circle and bar: strokes in the pressed button's colour.
#pragma once

#include <cstdint>

#include "tools/stroke.h"

void tool_free_hand(stroke_record& record, std::uint8_t colour);
void tool_line(stroke_record& record, std::uint8_t colour);
void tool_rectangle(stroke_record& record, std::uint8_t colour);
void tool_circle(stroke_record& record, std::uint8_t colour);
void tool_bar(stroke_record& record, std::uint8_t colour);
