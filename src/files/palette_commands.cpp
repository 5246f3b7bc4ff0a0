// The palette choice box and the palette file commands.
#include "files/palette_commands.h"

#include "dialogs/file_pickers.h"
#include "dialogs/modal_boxes.h"
#include "files/file_names.h"
#include "files/formats/palette_file.h"
#include "history/undo_history.h"
#include "panel/boxes.h"
#include "panel/map_mouse.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "vdu/text.h"

namespace {

// Lets the user pick a palette from a movable box and applies it as one step, or writes
// current_palette to a file. choose_palette redraws and polls the mouse until a button yields a
// palette: four buttons take built-in ones, and the fifth goes through choose_palette_file, which
// may fail and leave the loop running. Each pass builds its picture in frame_page from the
// background in stage_page, then copies it to screen_page. save_palette shares only
// current_palette with this.
constexpr int palette_buttons = 5;
const char* const button_captions[palette_buttons] = {"pal1", "pal2", "pal3", "pal4", "user"};

// The "user" button: a palette file picked over the box. True when chosen
// holds the file's palette.
bool choose_palette_file(palette_table& chosen) {
    // The frame with the box becomes the background of the picker; the
    // background without the box is kept in backdrop_page meanwhile.
    copy_page(stage_page, backdrop_page);
    copy_page(frame_page, stage_page);
    while (mouse_down()) {
    }
    bool loaded = false;
    short_text name;
    if (palette_file_dialog("palette name:", name) && !name.empty()) {
        name = with_default_extension(name, ".pal");
        switch (read_palette_file(name.c_str(), chosen)) {
            case format_result::loaded: loaded = true; break;
            case format_result::cannot_open:
                copy_page(backdrop_page, frame_page);
                message_box("error opening [" + name + "]");
                break;
            default:
                copy_page(backdrop_page, frame_page);
                message_box("error reading [" + name + "]");
                break;
        }
    }
    // Puts the background without the box back whether or not a file was loaded, since the next
    // pass of choose_palette starts from stage_page.
    copy_page(backdrop_page, stage_page);
    return loaded;
}

}  // namespace

void choose_palette() {
    const short_text title = "please choose palette:";
    std::int16_t x1 = 65, y1 = 55;
    bool dragging = false, done = false;
    palette_table chosen{};

    while (!done) {
        copy_page(stage_page, frame_page);
        if (!mouse_down()) dragging = false;
        if (dragging) {
            // mouse_x is halved to page columns and the box, 200 wide, is centred on it: mouse_x
            // 320 gives x1 = 60 and a box from 60 to 260.
            x1 = static_cast<std::int16_t>(mouse_x() / 2 - 100);
            y1 = static_cast<std::int16_t>(mouse_y() - 3);
        }
        const map_rect box{x1, y1, std::int16_t(x1 + 200), std::int16_t(y1 + 50)};
        map_rect buttons[palette_buttons];
        // Buttons are 30 wide with gaps of 5: at x1 = 65 the first spans 80 to 110 and the last
        // 220 to 250, each 15 inside the box's edge.
        for (int k = 0; k < palette_buttons; ++k) {
            buttons[k] = {std::int16_t(x1 + 15 + 35 * k), std::int16_t(y1 + 35), std::int16_t(x1 + 45 + 35 * k),
                          std::int16_t(y1 + 45)};
        }

        // Esc, or closing the window: nothing applied.
        if (close_requested() || (key_waiting() && next_key_code() == 27)) return;

        draw_raised_box(box, ui_light_gray);
        const int title_width = (text_char_width(font_number) + 1) * static_cast<int>(title.length());
        draw_text(title, std::int16_t((box.x1 + box.x2) / 2 - title_width / 2), std::int16_t(y1 + 10), ui_white,
                  frame_page);
        for (int k = 0; k < palette_buttons; ++k) draw_caption_box(buttons[k], button_captions[k], ui_light_gray);

        int hit = -1;
        for (int k = 0; k < palette_buttons && hit < 0 && !dragging; ++k) {
            if (rect_pressed(buttons[k], 1)) hit = k;
        }
        if (hit >= 0 && hit < 4) {
            chosen = builtin_palette(hit + 1);
            done = true;
            break;
        }
        if (hit == 4) {
            // A cancelled picker or an unreadable file gives false, so the box stays open for
            // another choice.
            done = choose_palette_file(chosen);
        } else if (rect_pressed(box, 1)) {
            dragging = true;
        }
        draw_mouse_cursor();
        copy_page(frame_page, screen_page);
    }

    while (mouse_down()) {
    }
    begin_step();
    apply_palette(chosen);
    // Reads the palette back before the step ends, so current_palette holds what the hardware took
    // rather than a copy of chosen.
    read_dac(current_palette);
    end_step();
}

void save_palette() {
    short_text name;
    if (!input_box("save palette as:", "mypal.pal", name)) {
        message_box("aborted");
        return;
    }
    name = with_default_extension(name, ".pal");
    // A name that creatable_name refuses never reaches the writer and gets the same notice as a
    // failed creation.
    format_result result = creatable_name(name) ? write_palette_file(name.c_str(), current_palette)
                                                : format_result::cannot_create;
    switch (result) {
        case format_result::created: message_box("palette [" + name + "] created"); break;
        case format_result::cannot_create: message_box("error creating [" + name + "]"); break;
        default: message_box("error writing to [" + name + "]"); break;
    }
}
