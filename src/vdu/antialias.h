// Anti-aliased drawing: every point of a shape in the drawing colour, its
// four direct neighbours mixed half-way toward it through a palette.
#pragma once

#include <cstdint>

#include "vdu/pages.h"
#include "vdu/palette.h"

// The palette index nearest to the half-way mix of the pixel at (x, y) and colour.
std::uint8_t blend_colour(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page,
                          const palette_table& palette);

// One point with its halo; neighbours outside the page are neither read nor written.
void aa_plot(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page, const palette_table& palette);

void draw_aa_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                  page_handle page, const palette_table& palette);
void draw_aa_rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                  page_handle page, const palette_table& palette);
void draw_aa_circle(std::int16_t cx, std::int16_t cy, std::int16_t r, std::uint8_t colour, page_handle page,
                    const palette_table& palette);
