// Drawing of the control panel into frame_page, from the map, the settings
// and the UI colours. The panel covers whole rows and its pixels depend on
// nothing else, so the last drawing is kept: a frame whose state is unchanged
// copies it back, a new status line redraws only the status box, and any
// other change draws everything again.
#include "panel/panel_drawing.h"

#include <array>
#include <cstring>

#include "panel/boxes.h"
#include "panel/tool_settings.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

map_rect grown(const map_rect& r) {
    return {std::int16_t(r.x1 - 1), std::int16_t(r.y1 - 1), std::int16_t(r.x2 + 1), std::int16_t(r.y2 + 1)};
}

// Top and left in one colour, bottom and right in another, the two off
// corners in light gray; no fill.
void edge_frame(const map_rect& r, std::uint8_t top_left, std::uint8_t bottom_right) {
    draw_line(r.x1, r.y1, r.x2, r.y1, top_left, frame_page);
    draw_line(r.x1, r.y1, r.x1, r.y2, top_left, frame_page);
    draw_line(r.x1, r.y2, r.x2, r.y2, bottom_right, frame_page);
    draw_line(r.x2, r.y1, r.x2, r.y2, bottom_right, frame_page);
    put_pixel(r.x1, r.y2, ui_light_gray, frame_page);
    put_pixel(r.x2, r.y1, ui_light_gray, frame_page);
}

void sunken_frame(const map_rect& r) { edge_frame(r, ui_dark_gray, ui_face); }
void bright_frame(const map_rect& r) { edge_frame(r, ui_white, ui_dark_gray); }

void colour_grid() {
    for (int n = 1; n <= 256; ++n) {
        map_rect r = map_entry(n);
        fill_bar(r.x1, r.y1, r.x2, r.y2, static_cast<std::uint8_t>(n - 1), frame_page);
    }
    sunken_frame(map_entry(map_grid_frame));
}

void colour_boxes() {
    draw_colour_box(map_entry(map_left_colour_box), left_colour);
    draw_colour_box(map_entry(map_right_colour_box), right_colour);
}

// The right colour's mark first, so that the left one is seen when both are the same.
void colour_marks() {
    sunken_frame(grown(map_entry(right_colour + 1)));
    bright_frame(grown(map_entry(left_colour + 1)));
}

std::int16_t status_x(const map_rect& box, const short_text& text) {
    return static_cast<std::int16_t>((box.x1 + box.x2) / 2 - (6 * static_cast<int>(text.length())) / 2);
}

void status_box() {
    map_rect r = map_entry(map_status_box);
    fill_bar(r.x1, r.y1, r.x2, r.y2, ui_black, frame_page);
    sunken_frame(r);
    // Centred on the box and not cut to it: a long text runs over the panel.
    draw_text(status_text, status_x(r, status_text), std::int16_t(r.y1 + 3), ui_white, frame_page);
}

// The text's glyphs (5 wide on a 6 advance) stay inside the status box.
bool inside_status_box(const short_text& text) {
    if (text.empty()) return true;
    map_rect r = map_entry(map_status_box);
    int x = status_x(r, text);
    return x >= r.x1 && x + 6 * static_cast<int>(text.length()) - 2 <= r.x2;
}

void line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    draw_line(std::int16_t(x1), std::int16_t(y1), std::int16_t(x2), std::int16_t(y2), colour, frame_page);
}

void bar(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    fill_bar(std::int16_t(x1), std::int16_t(y1), std::int16_t(x2), std::int16_t(y2), colour, frame_page);
}

void tool_icon(int tool, const map_rect& r) {
    const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    const int xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    const std::uint8_t ink = ui_black;
    switch (tool) {
        case 1: line(x1 + 2, ym, x2 - 2, ym, ink); break;
        case 2: line(x1 + 3, y1 + 2, x2 - 2, y2 - 2, ink); break;
        case 3:
            draw_rect(std::int16_t(x1 + 2), std::int16_t(y1 + 2), std::int16_t(x2 - 2), std::int16_t(y2 - 2), ink,
                      frame_page);
            break;
        case 4: draw_circle(std::int16_t(xm), std::int16_t(ym), 3, ink, frame_page); break;
        case 5: bar(x1 + 2, y1 + 2, x2 - 2, y2 - 2, ink); break;
        case 7:
            for (int i = 0; i <= 4; ++i) {
                for (int j = 0; j <= 3; ++j) put_pixel(std::int16_t(x1 + 2 + 2 * i), std::int16_t(y1 + 2 + 2 * j), ink, frame_page);
            }
            break;
        case 8:
            bar(x1 + 3, y1 + 3, x2 - 2, y2 - 2, ink);
            bar(x1 + 2, y1 + 2, x2 - 3, y2 - 3, ui_white);
            break;
        case 9: bar(x1 + 2, y1 + 2, x2 - 2, y2 - 2, ui_white); break;
        case 10:
            line(x1 + 2, ym, x2 - 2, ym, ink);
            line(x1 + 2, ym, x1 + 4, ym - 2, ink);
            line(x1 + 2, ym, x1 + 4, ym + 2, ink);
            line(x2 - 2, ym, x2 - 4, ym + 2, ink);
            line(x2 - 2, ym, x2 - 4, ym - 2, ink);
            break;
        case 11:
            line(xm, y1 + 2, xm, y2 - 2, ink);
            line(xm, y1 + 2, xm - 2, y1 + 4, ink);
            line(xm, y1 + 2, xm + 2, y1 + 4, ink);
            line(xm, y2 - 2, xm - 2, y2 - 4, ink);
            line(xm, y2 - 2, xm + 2, y2 - 4, ink);
            break;
        case 12:
            bar(x1 + 3, y1 + 3, x2 - 2, y2 - 2, ink);
            bar(x1 + 2, y1 + 2, x2 - 3, y2 - 3, ui_yellow);
            break;
        case 13:
            draw_circle(std::int16_t(x1 + 4), std::int16_t(y1 + 4), 3, ink, frame_page);
            line(x2 - 3, y2 - 2, x2 - 6, y2 - 5, ink);
            line(x2 - 4, y2 - 2, x2 - 6, y2 - 4, ink);
            line(x2 - 3, y2 - 3, x2 - 5, y2 - 5, ink);
            line(x1 + 3, y1 + 2, x1 + 4, y1 + 2, ui_face);
            line(x1 + 2, y1 + 3, x1 + 2, y1 + 4, ui_face);
            put_pixel(std::int16_t(x1 + 3), std::int16_t(y1 + 3), ui_white, frame_page);
            break;
        case 14:
            bar(x1 + 2, y1 + 2, x1 + 6, y1 + 6, ink);
            bar(x1 + 7, y1 + 2, x2 - 2, y1 + 6, ui_white);
            bar(x1 + 2, y1 + 7, x1 + 6, y2 - 2, ui_white);
            bar(x1 + 7, y1 + 7, x2 - 2, y2 - 2, ink);
            break;
        default: break;
    }
}

// Buttons for tools 1..14 only; the places of tools 15..22 stay empty.
void tool_buttons() {
    for (int tool = 1; tool <= 14; ++tool) {
        map_rect r = map_entry(map_first_tool_button + tool - 1);
        bool sunken = current_tool == tool;
        if (tool == 6) {
            draw_label_button(r, ui_light_gray, ui_black, "a", sunken);
        } else {
            draw_button_box(r, ui_light_gray, sunken);
            tool_icon(tool, r);
        }
    }
}

void draw_whole_panel() {
    // The raised background's black outline falls on row 135, above the panel.
    draw_raised_box(map_entry(map_count), ui_light_gray);
    colour_grid();
    colour_boxes();
    status_box();
    colour_marks();
    tool_buttons();
    draw_caption_box(map_entry(map_pal_button), "pal", ui_light_gray);
    draw_caption_box(map_entry(map_blur_button), "blur", ui_light_gray);
    draw_caption_box(map_entry(map_save_button), "save", ui_light_gray);
    draw_caption_box(map_entry(map_open_button), "open", ui_light_gray);
}

// Everything the panel's pixels depend on besides the map.
struct panel_state {
    std::array<std::uint8_t, 18> roles;
    std::uint8_t tool, left, right, font;
    std::int16_t entries;
    short_text status;
    bool operator==(const panel_state&) const = default;
};

panel_state state_now() {
    return {{ui_face, ui_white, ui_yellow, ui_light_magenta, ui_light_red, ui_light_cyan, ui_light_green,
             ui_light_blue, ui_light_gray, ui_dark_gray, ui_dark_yellow, ui_magenta, ui_red, ui_cyan, ui_green,
             ui_blue, ui_black, ui_sky_blue},
            current_tool, left_colour, right_colour, font_number, map_count, status_text};
}

struct kept_panel {
    bool valid = false;
    panel_state state{};
    std::array<std::uint8_t, page_bytes> pixels{};   // the panel's rows, as in frame_page
};
kept_panel kept;

std::size_t panel_offset() { return static_cast<std::size_t>(panel_top_row()) * page_width; }

void keep_rows(std::size_t from, std::size_t bytes) {
    std::memcpy(kept.pixels.data() + from, frame_page + from, bytes);
}

// Takes the status box back into the kept image after it was redrawn.
void keep_status_box() {
    map_rect r = map_entry(map_status_box);
    for (int y = r.y1; y <= r.y2; ++y) keep_rows(static_cast<std::size_t>(y) * page_width + r.x1, r.x2 - r.x1 + 1u);
}

}  // namespace

// From the outline row above the panel to the bottom of the page: every
// pixel of these rows is drawn by the panel and no other is touched.
int panel_top_row() { return map_entry(map_count).y1 - 1; }

void forget_panel_image() { kept.valid = false; }

void draw_colour_box(const map_rect& rect, std::uint8_t colour) {
    fill_bar(rect.x1, rect.y1, rect.x2, rect.y2, colour, frame_page);
    sunken_frame(rect);
    draw_rect(std::int16_t(rect.x1 + 1), std::int16_t(rect.y1 + 1), std::int16_t(rect.x2 - 1),
              std::int16_t(rect.y2 - 1), ui_light_gray, frame_page);
}

void draw_panel() {
    const panel_state now = state_now();
    // The kept image holds only for the built-in map and a clip window that
    // lets every point through.
    if (map_count != map_count_word() || !clip_window_is_page()) {
        kept.valid = false;
        draw_whole_panel();
        return;
    }
    const std::size_t from = panel_offset(), bytes = page_bytes - from;
    if (kept.valid && now == kept.state) {
        std::memcpy(frame_page + from, kept.pixels.data() + from, bytes);
        return;
    }
    if (kept.valid) {
        panel_state same_status = now;
        same_status.status = kept.state.status;
        // Nothing drawn after the status box reaches into it, so when the old
        // and the new text both stay inside the box, the box is all that changes.
        if (same_status == kept.state && inside_status_box(now.status) && inside_status_box(kept.state.status)) {
            std::memcpy(frame_page + from, kept.pixels.data() + from, bytes);
            status_box();
            keep_status_box();
            kept.state.status = now.status;
            return;
        }
    }
    draw_whole_panel();
    keep_rows(from, bytes);
    kept.state = now;
    kept.valid = true;
}

void draw_colour_area() {
    colour_grid();
    colour_boxes();
    colour_marks();
}
