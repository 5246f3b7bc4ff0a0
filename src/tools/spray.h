// The spray: single dots of the pressed button's colour scattered around the mouse.
#pragma once

#include <cstdint>

#include "tools/stroke.h"

void tool_spray(stroke_record& record, std::uint8_t colour);

// Whole degrees to radians with pi taken as 3.142.
double degrees_to_radians(std::int16_t degrees);

// -n or n, by one random number.
std::int16_t random_sign(std::int16_t n);
