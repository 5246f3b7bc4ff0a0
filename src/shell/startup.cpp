// The program's entry and exit: the start-up report and checks, the pages, the shutdown.
#include "shell/startup.h"

#include <cstring>

#include "files/recovered_pictures.h"
#include "panel/map.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "services/text_conversions.h"
#include "shell/main_loop.h"
#include "vdu/palette.h"
#include "vdu/text.h"

namespace {

// 64000 bytes for each of the five pages allocated in program_entry; the report divides the total
// by 1024 and prints 312KB, the fraction dropped.
constexpr std::uint32_t memory_needed = 5 * 64000;

void write_line_part(const short_text& text) { console_write(text.c_str(), text.length()); }

void write_line(const short_text& text) {
    write_line_part(text);
    console_end_line();
}

// Finishes the report line its caller began with write_line_part, then ends the program with code
// 1, so each check may rely on the ones before it.
[[noreturn]] void fail_check(const char* word) {
    write_line(word);
    exit_program(1);
}

// Looks only at the first colour of built-in palettes 1 to 4, whose three components must be 0.
// Pages cleared to 0 rely on that colour being black.
bool builtin_palettes_intact() {
    for (int n = 1; n <= 4; ++n) {
        const palette_table& p = builtin_palette(n);
        if (p[0] != 0 || p[1] != 0 || p[2] != 0) return false;
    }
    return true;
}

}  // namespace

int program_entry() {
    vdu_init();
    write_line("Kurel v3.80 for Linux - a 256-colour paint program");
    write_line("");

    write_line_part("mouse    : ");
    if (!mouse_present()) fail_check("not detected.");
    write_line("detected.");

    write_line_part("map      : ");
    map_count = map_count_word();
    if (map_count != 293) fail_check("map was corrupted.");
    write_line("initialized.");

    write_line_part("palettes : ");
    if (!builtin_palettes_intact()) fail_check("palettes were corrupted.");
    write_line("initialized.");

    write_line_part("memory   : ");
    if (largest_free_block() < memory_needed) fail_check("not enough.");
    frame_page = allocate_page();
    stage_page = allocate_page();
    backdrop_page = allocate_page();
    canvas_page = allocate_page();
    clipboard_page = allocate_page();
    // The free block was measured as a whole, yet each page is still tested, because the clears
    // below write through these pointers.
    if (!frame_page || !stage_page || !backdrop_page || !canvas_page || !clipboard_page) fail_check("not enough.");
    const std::uint8_t* pages[published_page_count] = {frame_page, stage_page, backdrop_page, canvas_page,
                                                       clipboard_page};
    // Must follow the allocations, since it hands over the page pointers themselves.
    publish_program_state(pages, current_palette.data());
    clear_page(0, frame_page);
    clear_page(0, stage_page);
    clear_page(0, canvas_page);
    // Cleared too, so the clipboard shows black until something is copied.
    clear_page(0, backdrop_page);
    clear_page(0, clipboard_page);

    std::uint32_t segment = 0, offset = 0;
    page_address(canvas_page, segment, offset);
    write_line(number_text(static_cast<std::int32_t>(memory_needed / 1024)) + "KB allocated at " + hex_text(segment) +
               ":" + hex_text(offset));

    // Pictures a run before this one did not live to save come back as files first.
    restore_recovered_pictures();

    // Leaves the report readable for half a second before it fades and graphics mode replaces it.
    wait_ms(500);
    fade_out(10);
    enter_graphics();
    main_loop();

    // Released in the reverse order of allocation, and only after main_loop has returned, since
    // its frames draw in these pages.
    release_page(clipboard_page);
    release_page(canvas_page);
    release_page(backdrop_page);
    release_page(stage_page);
    release_page(frame_page);
    leave_graphics();
    return 0;
}
