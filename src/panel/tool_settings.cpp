// The settings the panel writes: colours, the selected tool, tool sizes and the status line.
#include "panel/tool_settings.h"

std::uint8_t current_tool = 1;
std::uint8_t left_colour = 15;
std::uint8_t right_colour = 0;
std::uint8_t spray_size = 10;
std::uint8_t eraser_size = 10;
bool paster_transparent = true;
std::uint8_t transparent_colour = 0;
short_text status_text("kurel v3.80");
