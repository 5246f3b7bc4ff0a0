// The settings the panel writes: colours, the selected tool, tool sizes and the status line.
#pragma once

#include <cstdint>

#include "common/short_text.h"

extern std::uint8_t current_tool;
extern std::uint8_t left_colour;
extern std::uint8_t right_colour;
extern std::uint8_t spray_size;
extern std::uint8_t eraser_size;
extern bool paster_transparent;
extern std::uint8_t transparent_colour;
extern short_text status_text;
