// The modal boxes: a question, a one-line prompt, a notice, and the welcome box with its flames.
#include "dialogs/modal_boxes.h"

#include "panel/boxes.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

// Runs the four modal boxes through one frame loop, run_box. Each pass moves a dragged box,
// computes its rectangles with layout_box, redraws everything on frame_page over a fresh copy of
// stage_page, shows it, and then handles one key and the mouse against those same rectangles. The
// welcome box also advances a flame simulation whose state lives in backdrop_page between passes.
// On leaving, the welcome box keeps its last frame in stage_page, while the other kinds are erased
// by copying stage_page back.
enum class box_kind { confirm, input, message, welcome };

// Rectangles a kind does not use stay all zero, so run_box checks the kind before it draws or
// tests cancel and field.
struct box_layout {
    map_rect body;
    map_rect ok;
    map_rect cancel;   // confirm and input only
    map_rect field;    // input only
};

// Everything is derived from the top left corner, so a moved box takes its controls along. A
// confirm box at x1 60 with w 200 has x2 260, "ok" at 80..150 and "cancel" at 170..240.
box_layout layout_box(box_kind kind, std::int16_t x1, std::int16_t y1, std::int16_t w) {
    box_layout b{};
    std::int16_t x2 = static_cast<std::int16_t>(x1 + w), y2 = static_cast<std::int16_t>(y1 + 50);
    b.body = {x1, y1, x2, y2};
    std::int16_t top = static_cast<std::int16_t>(y2 - 17), bottom = static_cast<std::int16_t>(y2 - 7);
    int cx = (x1 + x2) / 2;
    switch (kind) {
        case box_kind::confirm:
            b.ok = {std::int16_t(x1 + 20), top, std::int16_t(x1 + 90), bottom};
            b.cancel = {std::int16_t(x2 - 90), top, std::int16_t(x2 - 20), bottom};
            break;
        case box_kind::input:
            b.ok = {std::int16_t(x1 + 30), top, std::int16_t(x1 + 90), bottom};
            b.cancel = {std::int16_t(x2 - 90), top, std::int16_t(x2 - 30), bottom};
            b.field = {std::int16_t(x1 + 5), std::int16_t(y1 + 19), std::int16_t(x2 - 5), std::int16_t(y1 + 29)};
            break;
        default:
            b.ok = {std::int16_t(cx - 30), top, std::int16_t(cx + 30), bottom};
            break;
    }
    return b;
}

bool pointer_in(const map_rect& r, std::int16_t px, std::int16_t py) {
    return point_in_rect(r.x1, r.y1, r.x2, r.y2, px, py);
}

// Rows 160..199 of backdrop_page hold the flames as indexes 155 (cold) to 199.
void flame_step() {
    // The flames continue from what the last pass left in backdrop_page, so nothing else may draw
    // there while the welcome box is open. Row 199 is the heat source and is filled anew on each
    // pass.
    page_handle flames = backdrop_page;
    draw_line(1, 199, 318, 199, static_cast<std::uint8_t>(199 - random_below(44)), flames);
    for (int i = 0; i < 1000; ++i) {
        auto x = static_cast<std::int16_t>(1 + random_below(317));
        put_pixel(x, 199, static_cast<std::uint8_t>(199 - random_below(44)), flames);
    }
    // The pointer cools the flames just above it (the buffer is shown upside down).
    int mx = mouse_x() / 2, my = mouse_y();
    // Buffer row y appears on screen row 197 - y. With the pointer at row 20, buffer rows 179..189
    // are cooled, which are screen rows 18 down to 8.
    fill_bar(std::int16_t(mx - 10), std::int16_t(199 - my), std::int16_t(mx + 10), std::int16_t(209 - my), 155,
             flames);
    // In place, bottom row first: each row sees the new values of the row below.
    for (int y = 198; y >= 160; --y) {
        std::uint8_t* row = flames + y * page_width;
        const std::uint8_t* below = row + page_width;
        for (int x = 1; x <= 318; ++x) {
            // Averages three cells below with the cell itself, rounding down, so heat fades as it
            // rises: 180, 190 and 199 below an own value of 155 give 724 / 4 = 181. Four cold
            // cells of 155 give 155 again.
            row[x] = static_cast<std::uint8_t>((below[x - 1] + below[x] + below[x + 1] + row[x]) / 4);
        }
    }
    // The title art (125..154) stays in front; cold values show the picture.
    for (int y = 160; y <= 197; ++y) {
        const std::uint8_t* row = flames + y * page_width;
        // Turns the buffer upside down: row 197 lands on the top screen row and row 160 on row 37,
        // so the flames hang from the top edge. Rows 198 and 199 are not shown.
        int screen_row = (197 - y) * page_width;
        for (int x = 1; x <= 318; ++x) {
            std::uint8_t behind = stage_page[screen_row + x];
            if ((behind < 125 || behind > 154) && row[x] > 155) frame_page[screen_row + x] = row[x];
        }
    }
}

// answer may be null except for the input kind, the only one that reads or edits it.
bool run_box(box_kind kind, const short_text& text, short_text* answer) {
    const auto n = static_cast<int>(text.length());
    // A character takes 6 pixels. 33 characters (198) still fit the standard 200, while 40 give a
    // width of 250 and a left edge of 160 - 125 = 35. The input box keeps 200 whatever its prompt.
    const std::int16_t w = kind == box_kind::input ? 200 : static_cast<std::int16_t>(6 * n > 200 ? 6 * n + 10 : 200);
    std::int16_t x1 = kind == box_kind::input ? 60 : static_cast<std::int16_t>(160 - w / 2);
    std::int16_t y1 = kind == box_kind::input ? 30 : 55;
    bool dragging = false, done = false, result = false;
    // 155 is the cold value; starting from anything hotter would show as flames on the first
    // passes.
    if (kind == box_kind::welcome) clear_page(155, backdrop_page);

    while (!done) {
        // Closing the window is the box's cancel (a notice's ok): false.
        if (close_requested()) break;
        if (!mouse_down()) dragging = false;
        if (dragging) {
            // A dragged box is centred under the pointer with its top edge 5 rows above it, so it
            // jumps there when first grabbed. mouse_x is halved to get page columns.
            x1 = static_cast<std::int16_t>(mouse_x() / 2 - w / 2);
            y1 = static_cast<std::int16_t>(mouse_y() - 5);
        }
        const box_layout b = layout_box(kind, x1, y1, w);

        // Starting from the clean stage removes the box and pointer of the previous pass. The
        // flames, the box and the pointer then follow in that order, each over the one before.
        copy_page(stage_page, frame_page);
        if (kind == box_kind::welcome) flame_step();
        draw_raised_box(b.body, ui_light_gray);
        const auto text_x = static_cast<std::int16_t>((b.body.x1 + b.body.x2) / 2 - 3 * n);
        draw_text(text, text_x, std::int16_t(y1 + 10), kind == box_kind::input ? ui_white : ui_black, frame_page);
        draw_caption_box(b.ok, "ok", ui_light_gray);
        if (kind == box_kind::confirm || kind == box_kind::input) draw_caption_box(b.cancel, "cancel", ui_light_gray);
        if (kind == box_kind::input) {
            draw_bevel(b.field, ui_black, true);
            draw_text(*answer, std::int16_t(x1 + 8), std::int16_t(y1 + 22), ui_white, frame_page);
        }
        // In the welcome box the pointer is left out on rows 0 to 39, which take in the flame rows
        // 0 to 37.
        if (kind != box_kind::welcome || mouse_y() > 39) draw_mouse_cursor();
        copy_page(frame_page, screen_page);

        if (key_waiting()) {
            std::uint8_t key = next_key_code();
            if (key == 13) {
                done = true;
                result = true;
            } else if (key == 27) {
                done = true;
            } else if (kind == box_kind::input) {
                if (key == 8) {
                    answer->pop_back();
                } else if (6 * (static_cast<int>(answer->length()) + 1) + (x1 + 5) < b.body.x2 - 5) {
                    // The test above keeps the text inside the field wherever the box stands. With
                    // x1 60 and x2 260, a 31st character gives 186 + 65 = 251 < 255 and is taken;
                    // a 32nd gives 257 and is dropped.
                    answer->push_back(key);
                }
            }
        }

        // A control acts at the press, on every pass a button is held.
        if (mouse_down() && !dragging) {
            auto px = static_cast<std::int16_t>(mouse_x() / 2);
            std::int16_t py = mouse_y();
            bool has_cancel = kind == box_kind::confirm || kind == box_kind::input;
            // The buttons lie inside the body, so they are tested first; otherwise a press on one
            // would start a drag.
            if (pointer_in(b.ok, px, py)) {
                done = true;
                result = true;
            } else if (has_cancel && pointer_in(b.cancel, px, py)) {
                done = true;
            } else if (pointer_in(b.body, px, py)) {
                dragging = true;
            }
        }
    }

    if (kind == box_kind::welcome) {
        // Makes the last frame, box and flames included, the new stage, so later frames are built
        // on top of it.
        copy_page(frame_page, stage_page);
        copy_page(stage_page, screen_page);
        return result;
    }
    // Waits for the release, so that the press which closed the box is not taken as a new click by
    // whatever runs next.
    while (mouse_down()) {
    }
    copy_page(stage_page, frame_page);
    copy_page(frame_page, screen_page);
    return result;
}

}  // namespace

bool confirm_box(const short_text& text) { return run_box(box_kind::confirm, text, nullptr); }

bool input_box(const short_text& prompt, const short_text& initial, short_text& answer) {
    answer = initial;
    return run_box(box_kind::input, prompt, &answer);
}

void message_box(const short_text& text) { run_box(box_kind::message, text, nullptr); }

void welcome_box(const short_text& text) { run_box(box_kind::welcome, text, nullptr); }

void centred_text(const short_text& text, std::int16_t y, std::uint8_t colour) {
    // The 27 characters of "kurel v3.80 help (page 1/3)" start at 159 - 81 = 78 and end near 240.
    // Only frame_page is drawn on; the caller has to copy it to the screen.
    draw_text(text, static_cast<std::int16_t>(159 - 3 * static_cast<int>(text.length())), y, colour, frame_page);
}
