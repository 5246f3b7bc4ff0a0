// The map: the 293 screen rectangles on which the whole control panel is laid out.
#pragma once

#include <cstdint>

struct map_rect {
    std::int16_t x1, y1, x2, y2;
};

// Entries of the map that other units name.
constexpr int map_first_tool_button = 257;   // tools 1..22 are entries 257..278
constexpr int map_left_colour_box = 279;
constexpr int map_right_colour_box = 280;
constexpr int map_save_button = 281;
constexpr int map_open_button = 282;
constexpr int map_pal_button = 286;
constexpr int map_blur_button = 290;
constexpr int map_status_box = 291;
constexpr int map_grid_frame = 292;

// The count word at the head of the built-in map, read by start-up.
std::int16_t map_count_word();

// Set at start-up from the count word; the last entry is the whole panel.
extern std::int16_t map_count;

void map_rect_of(int n, map_rect& rect);

// Entry n of the map as a rectangle.
map_rect map_entry(int n);

// The entry (1..256) of the colour cell holding the point, or 0 when none does.
int colour_cell_at(std::int16_t x, std::int16_t y);

bool point_in_rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t px,
                   std::int16_t py);
