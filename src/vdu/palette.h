// The palette in force, the DAC, the four built-in palettes and the UI
// colour roles that the panel and every dialog draw with.
#pragma once

#include <array>
#include <cstdint>

// 256 entries of R, G, B, each 0..63, entry 0 first.
using palette_table = std::array<std::uint8_t, 768>;

extern palette_table current_palette;

// Built-in palette n (1..4).
const palette_table& builtin_palette(int n);

// The 18 UI colour roles: palette indexes nearest to fixed target colours.
extern std::uint8_t ui_face, ui_white, ui_yellow, ui_light_magenta, ui_light_red, ui_light_cyan,
    ui_light_green, ui_light_blue, ui_light_gray, ui_dark_gray, ui_dark_yellow, ui_magenta, ui_red,
    ui_cyan, ui_green, ui_blue, ui_black, ui_sky_blue;

void read_dac(palette_table& buffer);
void apply_palette(palette_table palette);
void select_palette(int n);
std::uint8_t nearest_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
void update_ui_colours();
void fade_out(std::uint32_t delay);
