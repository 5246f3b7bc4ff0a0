/*
 * Checks the panel's table of rectangles and the drawing of its boxes. The Map tests read
 * rectangles through map_rect_of and compare them with fixed corners, with single edge points and
 * with the arithmetic of colour_cell_at. The BoxesTest tests point frame_page at a buffer of their
 * own, call one drawing function at a time and read pixels back by position. Their background and
 * fill values differ from the expected edge colours, so an untouched pixel can be told from a
 * drawn one.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

#include "panel/boxes.h"
#include "panel/map.h"
#include "vdu/pages.h"
#include "vdu/text.h"
#include "vdu/palette.h"

namespace {

using pixel_list = std::initializer_list<std::pair<int, int>>;

map_rect entry(int n) {
    map_rect r{};
    map_rect_of(n, r);
    return r;
}

bool inside(int n, int x, int y) {
    map_rect r = entry(n);
    return point_in_rect(r.x1, r.y1, r.x2, r.y2, std::int16_t(x), std::int16_t(y));
}

TEST(Map, CountAndEntries) {
    EXPECT_EQ(map_count_word(), 293);
    struct rect_case {
        int n, x1, y1, x2, y2;
    };
    // The corners follow two grids. Colour cells are 5 pixels apart, 32 to a row, from (7, 155):
    // entry 33 starts the second row at y 160, and entry 256 is column 31, row 7, so 7 + 31 * 5 =
    // 162 and 155 + 7 * 5 = 190. Tool places are 14 apart: entry 278 starts at 7 + 21 * 14 = 301.
    const rect_case cases[] = {
        {1, 7, 155, 11, 159},     {32, 162, 155, 166, 159}, {33, 7, 160, 11, 164}, {256, 162, 190, 166, 194},
        {257, 7, 139, 19, 150},   {258, 21, 139, 33, 150},  {278, 301, 139, 313, 150},
        {279, 170, 155, 183, 166}, {280, 185, 155, 198, 166}, {281, 170, 169, 198, 179}, {282, 170, 182, 198, 192},
        {283, 203, 155, 229, 166}, {284, 231, 155, 257, 166}, {285, 259, 155, 285, 166}, {286, 287, 155, 313, 166},
        {287, 203, 169, 229, 179}, {288, 231, 169, 257, 179}, {289, 259, 169, 285, 179}, {290, 287, 169, 313, 179},
        {291, 203, 182, 313, 192}, {292, 6, 154, 167, 195}, {293, 0, 136, 319, 199},
    };
    for (const auto& c : cases) {
        map_rect r = entry(c.n);
        EXPECT_EQ((std::array<int, 4>{r.x1, r.y1, r.x2, r.y2}), (std::array<int, 4>{c.x1, c.y1, c.x2, c.y2}))
            << "entry " << c.n;
    }
}

// Both corners of a rectangle belong to it. Entry 257 ends at x 19 and entry 258 starts at x 21,
// so x 20 is a gap. Point (167, 194) is just right of the last cell, which ends at 166, but on the
// right edge of entry 292.
TEST(Map, EdgesAreInside) {
    EXPECT_TRUE(inside(257, 7, 139));
    EXPECT_TRUE(inside(257, 19, 150));
    EXPECT_FALSE(inside(257, 20, 139));
    EXPECT_FALSE(inside(257, 7, 151));
    EXPECT_TRUE(inside(256, 166, 194));
    for (int n = 1; n <= 256; ++n) EXPECT_FALSE(inside(n, 167, 194)) << n;
    EXPECT_TRUE(inside(292, 167, 194));
    EXPECT_TRUE(inside(293, 167, 194));
}

// The colour cell found by arithmetic is the one the map's rectangles hold,
// at every point of the screen and a little beyond it.
TEST(Map, ColourCellIsTheEntryHoldingThePoint) {
    for (int y = -2; y <= 201; ++y)
        for (int x = -2; x <= 321; ++x) {
            // Zero stands for no cell. The cells do not overlap, so at most one entry can match
            // and the order of the search does not matter.
            int holding = 0;
            for (int n = 1; n <= 256; ++n) {
                if (inside(n, x, y)) holding = n;
            }
            // An assertion that stops the test is used because a shifted grid would otherwise
            // report failures at thousands of the 324 * 204 points.
            ASSERT_EQ(colour_cell_at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), holding)
                << x << "," << y;
        }
}

class BoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vdu_init();
        // Drawing lands in this fixture's array, so the pointer has to be cleared in TearDown
        // before the array goes away with the fixture.
        frame_page = frame.data();
        select_palette(1);
    }
    void TearDown() override { frame_page = nullptr; }
    std::uint8_t at(int x, int y) const { return frame[x + 320 * y]; }
    std::array<std::uint8_t, 64000> frame{};
};

TEST_F(BoxesTest, SunkenButtonSwapsTheEdges) {
    map_rect r{20, 20, 40, 30};
    draw_button_box(r, ui_light_gray, true);
    EXPECT_EQ(at(25, 20), ui_dark_gray);   // top
    EXPECT_EQ(at(20, 25), ui_dark_gray);   // left
    EXPECT_EQ(at(25, 30), ui_face);        // bottom
    EXPECT_EQ(at(40, 25), ui_face);        // right
    // The two corners where a dark and a light edge meet take neither colour. The fill is light
    // gray here too; EveryKindEdgesCornersOutlineAndFill fills with 100 and so tells corner from
    // fill.
    EXPECT_EQ(at(20, 30), ui_light_gray);
    EXPECT_EQ(at(40, 20), ui_light_gray);
    EXPECT_EQ(at(19, 19), ui_black);       // outline one pixel outside
    EXPECT_EQ(at(41, 31), ui_black);
}

TEST_F(BoxesTest, OneCharacterCaptionPlacement) {
    // Caption x = (287 + 313) / 2 + 1 - 3 = 298; "i" has ink in its middle column only.
    draw_caption_box(map_rect{287, 155, 313, 166}, "i", ui_light_gray);
    int first_ink = -1;
    // Scans row 158 from the left and stops at the first white pixel; first_ink stays -1 if there
    // is none.
    for (int x = 287; x <= 313 && first_ink < 0; ++x)
        if (at(x, (155 + 166) / 2 - 2) == ui_white) first_ink = x;
    EXPECT_EQ(first_ink, 298 + 1);
}

TEST_F(BoxesTest, EveryKindEdgesCornersOutlineAndFill) {
    const map_rect r{100, 50, 140, 70};
    struct box_case {
        const char* name;
        void (*draw)(const map_rect&, bool);
        bool outlined, sunken;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The first two
    // ignore the flag because those boxes take no sunken state.
    const box_case cases[] = {
        {"raised box", [](const map_rect& b, bool) { draw_raised_box(b, 100); }, true, false},
        {"caption box", [](const map_rect& b, bool) { draw_caption_box(b, "ok", 100); }, true, false},
        {"button", [](const map_rect& b, bool s) { draw_button_box(b, 100, s); }, true, false},
        {"button sunken", [](const map_rect& b, bool s) { draw_button_box(b, 100, s); }, true, true},
        {"label button", [](const map_rect& b, bool s) { draw_label_button(b, 100, 40, "ok", s); }, true, false},
        {"label button sunken", [](const map_rect& b, bool s) { draw_label_button(b, 100, 40, "ok", s); }, true, true},
        {"bevel", [](const map_rect& b, bool s) { draw_bevel(b, 100, s); }, false, false},
        {"bevel sunken", [](const map_rect& b, bool s) { draw_bevel(b, 100, s); }, false, true},
        {"text bevel", [](const map_rect& b, bool s) { draw_text_bevel(b, 100, 40, "ok", s); }, false, false},
        {"text bevel sunken", [](const map_rect& b, bool s) { draw_text_bevel(b, 100, 40, "ok", s); }, false, true},
    };
    for (const auto& c : cases) {
        frame.fill(99);
        c.draw(r, c.sunken);
        const std::uint8_t lit = c.sunken ? ui_dark_gray : ui_face, shaded = c.sunken ? ui_face : ui_dark_gray;
        // For a box without an outline the surrounding pixels must still hold the background, 99.
        const std::uint8_t outline = c.outlined ? ui_black : 99;
        EXPECT_EQ(at(100, 50), lit) << c.name;
        EXPECT_EQ(at(120, 50), lit) << c.name << " top";
        EXPECT_EQ(at(100, 60), lit) << c.name << " left";
        EXPECT_EQ(at(120, 70), shaded) << c.name << " bottom";
        EXPECT_EQ(at(140, 60), shaded) << c.name << " right";
        EXPECT_EQ(at(140, 70), shaded) << c.name;
        EXPECT_EQ(at(100, 70), ui_light_gray) << c.name;
        EXPECT_EQ(at(140, 50), ui_light_gray) << c.name;
        // Two pixels in from the bottom-left corner, clear of the edges and of the captions, which
        // start at x 115.
        EXPECT_EQ(at(102, 68), 100) << c.name << " fill";
        const pixel_list around = {{99, 49}, {120, 49}, {141, 49}, {99, 60}, {141, 60}, {99, 71}, {120, 71}, {141, 71}};
        for (auto [x, y] : around)
            EXPECT_EQ(at(x, y), outline) << c.name << " outline " << x << "," << y;
        EXPECT_EQ(at(98, 48), 99) << c.name;
        EXPECT_EQ(at(142, 72), 99) << c.name;
    }
}

TEST_F(BoxesTest, CaptionPlacement) {
    // Box 100..140 by 50..70: the caption "ok" starts at x 120 + 1 - 6 = 115.
    const map_rect r{100, 50, 140, 70};
    struct caption_case {
        const char* name;
        void (*draw)(const map_rect&);
        std::uint8_t colour;
        int y;
    };
    // A centred caption starts at (50 + 70) / 2 - 2 = 58, the others three rows below the top at
    // 53. Pressing moves the text only on the text bevel, to 54.
    const caption_case cases[] = {
        {"caption box: centred", [](const map_rect& b) { draw_caption_box(b, "ok", 100); }, ui_white, 58},
        {"label button", [](const map_rect& b) { draw_label_button(b, 100, 40, "ok", false); }, 40, 53},
        {"label button sunken", [](const map_rect& b) { draw_label_button(b, 100, 40, "ok", true); }, 40, 53},
        {"text bevel", [](const map_rect& b) { draw_text_bevel(b, 100, 40, "ok", false); }, 40, 53},
        {"text bevel sunken: one lower", [](const map_rect& b) { draw_text_bevel(b, 100, 40, "ok", true); }, 40, 54},
    };
    for (const auto& c : cases) {
        frame.fill(99);
        c.draw(r);
        std::array<std::uint8_t, 64000> expected{};
        draw_text("ok", 115, std::int16_t(c.y), c.colour, expected.data());
        for (int i = 0; i < 64000; ++i) {
            // Compares both ways, so a missing caption pixel and a stray one both fail. This needs
            // a caption colour that the box's fill, edges and background do not use.
            if ((expected[i] == c.colour) != (frame[i] == c.colour)) {
                ADD_FAILURE() << c.name << ": caption pixel " << i % 320 << "," << i / 320;
                break;
            }
        }
    }
}

TEST_F(BoxesTest, BevelHasNoOutline) {
    frame.fill(99);
    draw_bevel(map_rect{20, 20, 40, 30}, ui_black, true);
    EXPECT_EQ(at(19, 19), 99);
    EXPECT_EQ(at(25, 25), ui_black);
}

}  // namespace
