// Pages, the video mode, whole-page copies and clipped single pixels.
#include "vdu/pages.h"

#include <cstring>

#include "platform/platform.h"

// Holds the page pointers, the mode flag and the clip window that drawing shares, and makes the
// lowest-level writes into a page. vdu_init comes first, as it points screen_page at the display
// memory and opens the clip window to the whole page. put_pixel, put_row and put_column keep to
// that window, while get_pixel, copy_page and clear_page ignore it. copy_page and clear_page
// notify the display themselves when they write to screen_page; after pixels and runs the caller
// has to call show_screen_changes.
page_handle screen_page = nullptr;
page_handle canvas_page = nullptr;
page_handle frame_page = nullptr;
page_handle stage_page = nullptr;
page_handle backdrop_page = nullptr;
page_handle clipboard_page = nullptr;

bool graphics_active = false;
std::uint8_t font_number = 1;
std::uint8_t cursor_shape = 1;
bool cursor_xor = false;

namespace {
// The clip window, kept as exclusive bounds so put_pixel makes four plain comparisons.
std::int16_t clip_left = -1;
std::int16_t clip_top = -1;
std::int16_t clip_right = page_width;
std::int16_t clip_bottom = page_height;

void write_console_text(const char* chars) { console_write(chars, std::strlen(chars)); }
}  // namespace

void vdu_init() {
    graphics_active = false;
    set_clip_window(0, 0, page_width - 1, page_height - 1);
    font_number = 1;
    cursor_shape = 1;
    cursor_xor = false;
    screen_page = display_memory();
}

void set_video_mode(std::uint16_t mode) { video_bios_set_mode(mode); }

void enter_graphics() {
    set_video_mode(0x13);
    graphics_active = true;
}

void leave_graphics() {
    require_graphics();
    set_video_mode(3);
    graphics_active = false;
}

// Does not return outside graphics mode, because vdu_error ends the program.
void require_graphics() {
    if (!graphics_active) vdu_error(1);
}

void vdu_error(std::uint8_t code) {
    // Mode 3 is text mode, set before writing so that the message lands on a text screen.
    set_video_mode(3);
    write_console_text("vdu_error: ");
    if (code == 1) {
        write_console_text("graphics not initialized.");
        console_end_line();
    }
    exit_program(1);
}

void copy_page(page_handle source, page_handle destination) {
    // memcpy needs two separate pages of page_bytes each.
    std::memcpy(destination, source, page_bytes);
    if (destination == screen_page) display_frame_copied();
}

void clear_page(std::uint8_t colour, page_handle page) {
    std::memset(page, colour, page_bytes);
    if (page == screen_page) display_memory_changed();
}

void show_screen_changes() { display_memory_changed(); }

std::uint8_t get_pixel(std::int16_t x, std::int16_t y, page_handle page) {
    return page[x + page_width * y];
}

void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page) {
    if (x > clip_left && x < clip_right && y > clip_top && y < clip_bottom) {
        page[x + page_width * y] = colour;
    }
}

// Sorts the ends, then pulls them inside the window. With the whole page as window, 330 to -5
// becomes 0 to 319. A run wholly outside ends up with left beyond right, as 400 to 500 does with
// right cut to 319, and writes nothing.
void put_row(int x1, int x2, int y, std::uint8_t colour, page_handle page) {
    if (y <= clip_top || y >= clip_bottom) return;
    int left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    if (left <= clip_left) left = clip_left + 1;
    if (right >= clip_right) right = clip_right - 1;
    if (left <= right) std::memset(page + page_width * y + left, colour, static_cast<std::size_t>(right - left + 1));
}

void put_column(int x, int y1, int y2, std::uint8_t colour, page_handle page) {
    if (x <= clip_left || x >= clip_right) return;
    int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    if (top <= clip_top) top = clip_top + 1;
    if (bottom >= clip_bottom) bottom = clip_bottom - 1;
    for (std::uint8_t* p = page + page_width * top + x; top <= bottom; ++top, p += page_width) *p = colour;
}

// Takes inclusive corners, which must lie on the page: the writers test against this window alone.
void set_clip_window(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    clip_left = static_cast<std::int16_t>(x1 - 1);
    clip_top = static_cast<std::int16_t>(y1 - 1);
    clip_right = static_cast<std::int16_t>(x2 + 1);
    clip_bottom = static_cast<std::int16_t>(y2 + 1);
}

bool clip_window_is_page() {
    return clip_left == -1 && clip_top == -1 && clip_right == page_width && clip_bottom == page_height;
}

void set_cursor_shape(std::uint8_t shape) { cursor_shape = shape; }

void set_cursor_xor(bool flag) { cursor_xor = flag; }
