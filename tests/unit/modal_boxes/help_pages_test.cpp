// The help pages: their frame and line colours, and only Enter turning them.
#include "box_fixture.h"
#include "dialogs/help_pages.h"

namespace {

using HelpPagesTest = BoxTest;

TEST_F(HelpPagesTest, OnlyEnterTurnsThePages) {
    run_script("wait 1\nshot " + path("page1.raw") + "\nwait 1\nshot " + path("page2.raw") + "\n");
    // Keys waiting before the help are read by the first page's wait.
    headless_push_keys({'x', 27, 0, 59, 13});
    headless_push_keys({' ', 13});
    headless_push_keys({0, 72, 13});
    headless_push_key(13);   // the closing notice
    show_help();
    EXPECT_EQ(headless_keys_waiting(), 0u);
    const std::vector<std::uint8_t> page3(stage_page, stage_page + page_bytes);

    struct pixel_case {
        int page, x, y;
        std::uint8_t colour;
    };
    const pixel_case cases[] = {
        // The frame: blue ground, red strips, "press [enter]..." in white at (5, 192).
        {1, 0, 50, ui_blue}, {1, 319, 11, ui_blue}, {1, 0, 10, ui_red}, {1, 319, 0, ui_red},
        {1, 0, 189, ui_red}, {1, 319, 199, ui_red}, {1, 0, 188, ui_blue}, {1, 5, 192, ui_white},
        {3, 5, 192, ui_white}, {3, 0, 50, ui_blue}, {3, 0, 10, ui_red},
        // Titles centred at 159 - 3 * 27 = 78 in ui_light_green; K's top row is #...#.
        {1, 78, 3, ui_light_green}, {1, 79, 3, ui_red}, {2, 78, 3, ui_light_green}, {3, 78, 3, ui_light_green},
        // Headings in ui_yellow at x 10, topics in ui_light_red and explanations in ui_face at x 20.
        {1, 10, 14, ui_yellow},      // H of "how to:"
        {1, 21, 24, ui_light_red},   // S of "save:"
        {1, 20, 24, ui_blue},
        {1, 26, 30, ui_face},        // P of " press f2 ..."
        {1, 20, 178, ui_blue},       // the blank of " press x key."
        {1, 26, 178, ui_face},
        {2, 21, 24, ui_light_red},   // C of "create new image:"
        {2, 26, 44, ui_face},        // P of " press f10."
        {2, 20, 102, ui_blue},       // page 2 ends at row 48
        {3, 11, 14, ui_yellow},      // C of "changes:"
        {3, 21, 26, ui_face},        // the middle row of "-"
        {3, 14, 86, ui_yellow},      // N of "notes:": its top row is #...#
        {3, 10, 86, ui_yellow},
        // No cursor: the pointer rests at (160, 100).
        {1, 160, 100, ui_blue},
    };
    const std::vector<std::uint8_t> shots[] = {shot("page1.raw"), shot("page2.raw"), page3};
    for (const pixel_case& c : cases) {
        EXPECT_EQ(at(shots[c.page - 1], c.x, c.y), c.colour) << c.page << ": " << c.x << "," << c.y;
    }
    EXPECT_NE(shots[0], shots[1]);
}

}  // namespace
