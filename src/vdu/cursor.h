// The mouse cursor: an arrow or a single dot, drawn plainly or XORed.
#pragma once

#include <cstdint>

#include "vdu/pages.h"

void draw_cursor(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page);
