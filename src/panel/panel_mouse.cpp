// Everything the mouse does outside a dialog, once a frame. It draws
// nothing: the panel drawn later in the same frame shows the results.
#include "panel/panel_mouse.h"

#include "dialogs/modal_boxes.h"
#include "files/file_commands.h"
#include "history/undo_history.h"
#include "panel/map_mouse.h"
#include "panel/tool_settings.h"
#include "services/mouse.h"
#include "services/settings.h"
#include "services/text_conversions.h"
#include "tools/blur.h"
#include "tools/tool_dispatch.h"
#include "vdu/palette.h"

namespace {

// "index: r,g,b" of a palette entry.
short_text colour_text(std::uint8_t index) {
    return number_text(index) + ": " + number_text(current_palette[3 * index]) + "," +
           number_text(current_palette[3 * index + 1]) + "," + number_text(current_palette[3 * index + 2]);
}

// The cells never overlap, so at most one of them holds the mouse.
void pick_colours(const mouse_reading& mouse) {
    const int n = panel_visible ? colour_cell_at(mouse.column, mouse.row) : 0;
    if (n == 0) return;
    auto index = static_cast<std::uint8_t>(n - 1);
    status_text = colour_text(index);
    switch (mouse.buttons) {
        case 1: left_colour = index; break;
        case 2: right_colour = index; break;
        case 3: left_colour = right_colour = index; break;
        default: break;
    }
}

// A command runs in every frame in which its test holds. Most of them are
// modal, so every test reads the mouse afresh.
void panel_commands() {
    if (map_pressed(map_save_button, 1)) save_picture();
    if (map_pressed(map_open_button, 1)) open_picture();
    if (map_pressed(map_pal_button, 1)) choose_palette();
    // One hold of the blur button is one step, however many passes it made:
    // the step ends with the first frame in which the button is not held.
    if (map_pressed(map_blur_button, 1)) {
        hold_step();
        blur_canvas();
    } else {
        end_step();
    }
    if (map_pressed(map_first_tool_button + 6, 2)) ask_spray_size();
    if (map_pressed(map_first_tool_button + 8, 2)) ask_paster_mode();
    if (map_pressed(map_first_tool_button + 11, 2)) ask_eraser_size();
    if (map_pressed(map_right_colour_box, 2)) transparent_colour = right_colour;
}

short_text hover_text(int n) {
    switch (n) {
        case 257: return "free hand";
        case 258: return "line";
        case 259: return "rectangle";
        case 260: return "circle";
        case 261: return "bar";
        case 262: return "text";
        case 263: return "spray: " + number_text(spray_size);
        case 264: return "copier";
        case 265: return paster_transparent ? "paster: tran." : "paster: opaq.";
        case 266: return "flip horizontally";
        case 267: return "flip vertically";
        case 268: return "clr eraser: " + number_text(eraser_size);
        case 269: return "maximizer";
        case 270: return "color inverter";
        case map_left_colour_box: return colour_text(left_colour);
        case map_right_colour_box: return colour_text(right_colour);
        case map_save_button: return "save your kurel.";
        case map_open_button: return "open your kurel.";
        case map_pal_button: return "changes palette.";
        case map_blur_button: return "blur your kurel.";
        default: return "";
    }
}

void hover_texts(const mouse_reading& mouse) {
    // Tools 15..22 (entries 271..278) have no text.
    const int entries[] = {257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270,
                           map_left_colour_box, map_right_colour_box, map_save_button, map_open_button,
                           map_pal_button, map_blur_button};
    for (int n : entries) {
        if (map_hovered(n, mouse)) status_text = hover_text(n);
    }
}

// A confirmed size is the answer's low 8 bits: no range test, not a number gives 0.
void ask_size(const short_text& prompt, std::uint8_t& size) {
    short_text answer;
    if (!input_box(prompt, number_text(size), answer)) return;
    size = static_cast<std::uint8_t>(text_number(answer) & 0xFF);
    message_box("new size: " + number_text(size));
}

}  // namespace

void ask_spray_size() { ask_size("new size:", spray_size); }

void ask_eraser_size() { ask_size("color eraser size:", eraser_size); }

void ask_paster_mode() {
    short_text answer;
    if (!input_box("1: tran.  2: opaq.", paster_transparent ? "1" : "2", answer)) return;
    paster_transparent = text_number(answer) != 2;
    message_box(paster_transparent ? "set to transparent." : "set to opaque.");
}

// Runs of tests with nothing modal between them share one reading of the
// mouse: the status line's, the colour grid's after a stroke may have run,
// and the hover texts' and tool buttons' after the commands.
void handle_mouse() {
    const mouse_reading at_start = read_mouse();
    status_text = "mouse: " + number_text(at_start.column) + "," + number_text(at_start.row);
    handle_canvas_mouse();
    pick_colours(read_mouse());
    panel_commands();
    const mouse_reading mouse = read_mouse();
    hover_texts(mouse);
    for (int tool = 1; tool <= 22; ++tool) {
        if (map_pressed(map_first_tool_button + tool - 1, 1, mouse)) current_tool = static_cast<std::uint8_t>(tool);
    }
}
