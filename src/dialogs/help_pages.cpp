// The three help pages, shown one after the other by F1.
#include "dialogs/help_pages.h"

#include "dialogs/modal_boxes.h"
#include "platform/platform.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

// Shows help pages built from constant tables of positioned text. show_help takes the pages in
// table order: draw_help_page paints one on frame_page, it is copied to screen_page, and
// page_turned holds it there until Enter or until the window is closed. Each line's kind decides
// only its colour, while its place comes from its own coordinates. The last page drawn is then put
// in stage_page, since the closing notice is drawn over that page.
enum class line_kind { heading, topic, explanation };

// x and y are page pixels handed straight to draw_text, and long lines are split by hand in the
// tables. At 6 pixels a character, the width centred_text reckons with, a 49-character line
// starting at x 20 ends at 314 of 320.
struct help_line {
    std::int16_t x, y;
    line_kind kind;
    const char* text;
};

// lines is a bare pointer, so count must be kept equal to the length of its table by hand: too
// high reads past the table, too low drops the last lines without a sign.
struct help_page {
    const char* title;
    const help_line* lines;
    int count;
};

// Rows step by 6 within a topic and by 8 before the next one. The last row here, 178, has to stay
// above the footer bar that starts at 189.
constexpr help_line page_1_lines[] = {
    {10, 14, line_kind::heading, "how to:"},
    {20, 24, line_kind::topic, "save:"},
    {20, 30, line_kind::explanation, " press f2 or click the save button."},
    {20, 36, line_kind::explanation, " you must include extension to specify what type"},
    {20, 42, line_kind::explanation, " of format you want to use. if you save as A.KR3"},
    {20, 48, line_kind::explanation, " the picture will be saved as kurel3 format."},
    {20, 54, line_kind::explanation, " if you include no extension, it will be saved as"},
    {20, 60, line_kind::explanation, " kurel380 format (k38)."},
    {20, 68, line_kind::topic, "open:"},
    {20, 74, line_kind::explanation, " press f3 or click the open button."},
    {20, 80, line_kind::explanation, " the process is same as saving."},
    {20, 88, line_kind::topic, "hide/show palette:"},
    {20, 94, line_kind::explanation, " press tab key."},
    {20, 102, line_kind::topic, "change spray/color eraser/etc. size:"},
    {20, 108, line_kind::explanation, " right click the icon you wish to change."},
    {20, 116, line_kind::topic, "enable/disable antialiasing:"},
    {20, 122, line_kind::explanation, " press a key."},
    {20, 130, line_kind::topic, "change color palette:"},
    {20, 136, line_kind::explanation, " click the pal button."},
    {20, 144, line_kind::topic, "show contents of clipboard:"},
    {20, 150, line_kind::explanation, " press c key."},
    {20, 158, line_kind::topic, "show estimated fps:"},
    {20, 164, line_kind::explanation, " press f key."},
    {20, 172, line_kind::topic, "invert mouse:"},
    {20, 178, line_kind::explanation, " press x key."},
};

constexpr help_line page_2_lines[] = {
    {10, 14, line_kind::heading, "how to:"},
    {20, 24, line_kind::topic, "create new image:"},
    {20, 30, line_kind::explanation, " press f4."},
    {20, 38, line_kind::topic, "save current palette:"},
    {20, 44, line_kind::explanation, " press f10."},
};

constexpr help_line page_3_lines[] = {
    {10, 14, line_kind::heading, "changes:"},
    {20, 24, line_kind::explanation, "- ability to open/save kr3, pcx, bit"},
    {20, 30, line_kind::explanation, "  bmp, k38 and raw"},
    {20, 38, line_kind::explanation, "- better visual effects"},
    {20, 46, line_kind::explanation, "- new functions such as blur, smooth, circle..."},
    {20, 54, line_kind::explanation, "- open/save palette directly"},
    {20, 60, line_kind::explanation, "  no more screen black out"},
    {20, 68, line_kind::explanation, "- anti aliasing to reduce jaggy edges (slow)"},
    {20, 76, line_kind::explanation, "- maximize tool is very slow"},
    {10, 86, line_kind::heading, "notes:"},
    {20, 96, line_kind::explanation, "- maybe can't open all bmp format"},
    {20, 102, line_kind::explanation, "  so don't think everything just fine"},
};

// The order here is the reading order. The "1/3" in each title is plain text, so adding a page
// means editing the other titles too.
constexpr help_page help_pages[] = {
    {"kurel v3.80 help (page 1/3)", page_1_lines, 25},
    {"kurel v3.80 help (page 2/3)", page_2_lines, 5},
    {"kurel v3.80 help (page 3/3)", page_3_lines, 12},
};

std::uint8_t line_colour(line_kind kind) {
    switch (kind) {
        case line_kind::heading: return ui_yellow;
        case line_kind::topic: return ui_light_red;
        default: return ui_face;
    }
}

void draw_help_page(const help_page& page) {
    // The blue fill covers the whole page and so wipes the previous help page; the red bars must
    // come after it.
    fill_bar(0, 0, 319, 199, ui_blue, frame_page);
    fill_bar(0, 0, 319, 10, ui_red, frame_page);
    fill_bar(0, 189, 319, 199, ui_red, frame_page);
    centred_text(page.title, 3, ui_light_green);
    for (int i = 0; i < page.count; ++i) {
        const help_line& line = page.lines[i];
        draw_text(line.text, line.x, line.y, line_colour(line.kind), frame_page);
    }
    draw_text("press [enter]...", 5, 192, ui_white, frame_page);
}

// Only Enter turns the page; every other code is read and dropped. False
// when the window is closed instead.
bool page_turned() {
    while (!close_requested()) {
        // key_waiting is asked first, so next_key_code runs only when there is a code to take and
        // the loop gets back to checking for a closed window.
        if (key_waiting() && next_key_code() == 13) return true;
    }
    return false;
}

}  // namespace

// What stage_page held before the call is replaced and not put back.
void show_help() {
    for (const help_page& page : help_pages) {
        draw_help_page(page);
        copy_page(frame_page, screen_page);
        // Closing the window ends the pages as if the last was read.
        if (!page_turned()) break;
    }
    // message_box starts each of its frames from stage_page; without this copy the notice would
    // appear over the old stage instead of the last help page.
    copy_page(frame_page, stage_page);
    message_box("that was all the help.");
}
