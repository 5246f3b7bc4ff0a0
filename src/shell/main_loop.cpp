// The frame loop and its keyboard commands.
#include "shell/main_loop.h"

#include <cstring>

#include "dialogs/help_pages.h"
#include "dialogs/modal_boxes.h"
#include "files/file_commands.h"
#include "files/timelapse_command.h"
#include "history/timelapse_log.h"
#include "history/undo_history.h"
#include "panel/panel_drawing.h"
#include "panel/panel_mouse.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "services/settings.h"
#include "services/text_conversions.h"
#include "shell/splash.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

// Shows the whole clipboard page until a mouse button has been pressed and released.
void show_clipboard() {
    copy_page(clipboard_page, screen_page);
    draw_text("hit mouse button...", 10, 190, ui_black, screen_page);
    draw_text("hit mouse button...", 11, 191, ui_light_green, screen_page);
    show_screen_changes();
    do {
        if (key_waiting()) next_key_code();
    } while (!mouse_down() && !close_requested());
    while (mouse_down()) {
    }
}

// Composes the frame again after an undo or a redo, so that stage_page, the
// background of a stroke in the next frame, holds the restored picture.
void show_restored_picture() {
    copy_page(canvas_page, frame_page);
    if (panel_visible) draw_panel();
}

void dispatch_key(std::uint8_t key, main_loop_state& s) {
    if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
    // Extended keys arrive as 0, ignored here, and their scan code in the
    // next frame: F1..F4 and F10 (59..62, 68) are ";", "<", "=", ">", "D".
    switch (key) {
        case 27: confirm_quit(); break;
        case 9: panel_visible = !panel_visible; break;
        case 'F': s.show_fps = !s.show_fps; break;
        case 'R': s.show_swatches = !s.show_swatches; break;
        case 'X': s.cursor_xor_wanted = !s.cursor_xor_wanted; break;
        case 'C': show_clipboard(); break;
        case 'A': antialias = !antialias; break;
        case ';': show_help(); break;
        case '<': save_picture(); break;
        case '=': open_picture(); break;
        case '>':
            if (confirm_box("create new image?")) {
                begin_step();
                clear_page(0, canvas_page);
                end_step();
                start_timelapse();   // a new drawing
            }
            break;
        case 'D': save_palette(); break;
        // Ctrl+Z and Ctrl+Y: the picture and the palette before the latest
        // step / after the latest undone one, shown in this very frame.
        case 26:
            if (undo_step()) show_restored_picture();
            break;
        case 25:
            if (redo_step()) show_restored_picture();
            break;
        // Ctrl+T: the timelapse of the drawing as an animated GIF.
        case 20: save_timelapse(); break;
        default: break;
    }
}

void draw_swatches() {
    const std::uint8_t roles[16] = {ui_white, ui_yellow, ui_light_magenta, ui_light_red, ui_light_cyan,
                                    ui_light_green, ui_light_blue, ui_dark_gray, ui_light_gray, ui_dark_yellow,
                                    ui_magenta, ui_red, ui_cyan, ui_green, ui_blue, ui_black};
    for (int i = 0; i < 16; ++i) {
        fill_bar(std::int16_t(10 * i), 0, std::int16_t(10 * i + 9), 10, roles[i], frame_page);
    }
}

}  // namespace

void main_loop_frame(main_loop_state& s) {
    // The panel covers its rows whole in step 3 (only the keys of step 4
    // show or hide it), so with the panel shown they are not copied.
    if (panel_visible) {
        std::memcpy(frame_page, canvas_page, static_cast<std::size_t>(panel_top_row()) * page_width);
    } else {
        copy_page(canvas_page, frame_page);
    }
    handle_mouse();
    if (panel_visible) draw_panel();
    if (key_waiting()) dispatch_key(next_key_code(), s);
    // Closing the window asks, as Esc does, once every modal state has left.
    if (take_close_request()) confirm_quit();
    set_cursor_xor(s.cursor_xor_wanted);
    copy_page(frame_page, stage_page);
    draw_mouse_cursor();
    s.frames_counted = static_cast<std::int16_t>(s.frames_counted + 1);
    if (dos_seconds() != s.last_second) {
        s.last_second = dos_seconds();
        s.fps_value = s.frames_counted;
        s.frames_counted = 0;
    }
    if (s.show_fps) draw_text("fps: " + number_text(s.fps_value), 265, 0, ui_light_gray, frame_page);
    if (s.show_swatches) draw_swatches();
    copy_page(frame_page, screen_page);
}

int dos_seconds() {
    std::uint8_t hours, minutes, seconds, hundredths;
    read_time_of_day(hours, minutes, seconds, hundredths);
    return seconds;
}

void confirm_quit() {
    // The box takes a close of the window as its cancel; here it confirms.
    if (confirm_box("sure to quit:") || close_requested()) quit_requested = true;
}

void main_loop() {
    main_loop_state s;
    set_cursor_xor(true);
    copy_page(canvas_page, stage_page);
    load_splash();
    set_cursor_xor(false);
    welcome_box("welcome to kurel v3.80");
    set_cursor_xor(s.cursor_xor_wanted);
    fade_out(10);
    s.last_second = dos_seconds();
    clear_page(0, screen_page);
    // Editing always starts in built-in palette 1, whatever the splash used.
    select_palette(1);
    clear_page(0, frame_page);
    draw_panel();
    copy_page(frame_page, stage_page);
    message_box("press f1 to view help.");
    clear_history();   // undo goes back as far as the first picture edited
    start_timelapse();

    do {
        main_loop_frame(s);
    } while (!quit_requested);
    fade_out(10);
}
