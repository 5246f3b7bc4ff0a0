// The bevelled boxes with which the panel and every dialog draw their frames
// and buttons. All draw into frame_page with the UI colour roles.
#pragma once

#include <cstdint>

#include "common/short_text.h"
#include "panel/map.h"

void draw_raised_box(const map_rect& rect, std::uint8_t fill);
void draw_caption_box(const map_rect& rect, const short_text& caption, std::uint8_t fill);
void draw_button_box(const map_rect& rect, std::uint8_t fill, bool sunken);
void draw_label_button(const map_rect& rect, std::uint8_t fill, std::uint8_t text_colour,
                       const short_text& caption, bool sunken);
void draw_bevel(const map_rect& rect, std::uint8_t fill, bool sunken);
void draw_text_bevel(const map_rect& rect, std::uint8_t fill, std::uint8_t text_colour,
                     const short_text& caption, bool sunken);
