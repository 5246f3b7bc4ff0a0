// Pages, the video mode and single pixels: the base of the graphics layer.
//
// A page is 320x200 palette indexes, row-major, pixel (x, y) at x + 320 * y.
// Every drawing operation takes the page it works on as its last argument.
#pragma once

#include <cstdint>

using page_handle = std::uint8_t*;

constexpr int page_width = 320;
constexpr int page_height = 200;
constexpr int page_bytes = page_width * page_height;

// The display memory, and the five pages allocated at start-up.
extern page_handle screen_page;
extern page_handle canvas_page;
extern page_handle frame_page;
extern page_handle stage_page;
extern page_handle backdrop_page;
extern page_handle clipboard_page;

// Layer state, set by vdu_init.
extern bool graphics_active;
extern std::uint8_t font_number;
extern std::uint8_t cursor_shape;
extern bool cursor_xor;

void vdu_init();
void set_video_mode(std::uint16_t mode);
void enter_graphics();
void leave_graphics();
void require_graphics();
[[noreturn]] void vdu_error(std::uint8_t code);

void copy_page(page_handle source, page_handle destination);
void clear_page(std::uint8_t colour, page_handle page);

// Tells the display that something other than a whole-page copy was drawn
// into screen_page.
void show_screen_changes();

std::uint8_t get_pixel(std::int16_t x, std::int16_t y, page_handle page);
void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page);
void set_clip_window(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// The clip window is the whole page, as vdu_init leaves it.
bool clip_window_is_page();

// What put_pixel would leave for every point of a straight run, clipped once:
// columns x1..x2 of row y, and rows y1..y2 of column x (either order).
void put_row(int x1, int x2, int y, std::uint8_t colour, page_handle page);
void put_column(int x, int y1, int y2, std::uint8_t colour, page_handle page);

void set_cursor_shape(std::uint8_t shape);
void set_cursor_xor(bool flag);
