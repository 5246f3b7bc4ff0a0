// One line of text in the built-in 5x5 font, on a 6-pixel advance, with no background.
#pragma once

#include <cstdint>

#include "common/short_text.h"
#include "vdu/pages.h"

void draw_char(std::uint8_t code, std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page);
void draw_text(const short_text& text, std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page);
std::uint8_t text_char_width(std::uint8_t font);
std::uint8_t text_char_height(std::uint8_t font);
