// Draws a notice or a question with the program's own code over a screen
// shot, for the file scenario tests: a box covers everything under it, so
// the result equals the shot exactly when the shot showed that very box
// (same text, place, palette and pointer).
//
//   kurel-render-box SHOT.raw message|question TEXT OUT.raw COLUMN ROW
//
// SHOT.raw and OUT.raw hold the 64000 display bytes and the 768 DAC bytes;
// COLUMN and ROW are where the pointer was.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/modal_boxes.h"
#include "platform/headless/headless_control.h"
#include "platform/headless/headless_script.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

int main(int argc, char** argv) {
    if (argc != 7 || (std::strcmp(argv[2], "message") != 0 && std::strcmp(argv[2], "question") != 0)) {
        std::fprintf(stderr, "usage: kurel-render-box SHOT.raw message|question TEXT OUT.raw COLUMN ROW\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> shot((std::istreambuf_iterator<char>(in)), {});
    if (shot.size() != static_cast<std::size_t>(page_bytes) + 768) {
        std::fprintf(stderr, "%s: not a raw shot\n", argv[1]);
        return 2;
    }

    headless_reset();
    vdu_init();
    std::vector<std::uint8_t> pages(5 * static_cast<std::size_t>(page_bytes));
    frame_page = pages.data();
    stage_page = frame_page + page_bytes;
    backdrop_page = stage_page + page_bytes;
    canvas_page = backdrop_page + page_bytes;
    clipboard_page = canvas_page + page_bytes;
    enter_graphics();
    std::copy(shot.begin(), shot.begin() + page_bytes, stage_page);
    std::copy(shot.begin() + page_bytes, shot.end(), current_palette.begin());
    apply_palette(current_palette);
    headless_set_mouse(static_cast<std::int16_t>(2 * std::atoi(argv[5])), static_cast<std::int16_t>(std::atoi(argv[6])));

    std::vector<script_command> commands;
    std::string error;
    if (!parse_script(std::string("wait 1\nshot ") + argv[4] + "\nkey esc\n", commands, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    headless_load_script(commands);
    headless_run_due_commands();
    if (std::strcmp(argv[2], "message") == 0) {
        message_box(argv[3]);
    } else {
        confirm_box(argv[3]);
    }
    return 0;
}
