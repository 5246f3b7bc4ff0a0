/*
 * Checks where tools 1 to 5 draw, in which colour, and what reaches canvas when the button is
 * released or the stroke is cancelled. Some tests call handle_canvas_mouse() directly to look at a
 * single call; the others go through click(), which runs a stroke to its end. The table of shapes
 * pairs a mouse script with a function that draws the wanted result on a page of its own, and one
 * loop compares the two byte for byte. The fixture's left colour 15 and right colour 0 hold unless
 * a test sets others.
 */
#include "tool_machine.h"

#include "tools/tool_dispatch.h"
#include "vdu/antialias.h"
#include "vdu/shapes.h"

namespace {

using Stroke = ToolMachine;

// A press and release at one point with tool 2 (line): the point is drawn.
std::string click_at(int x, int y, const char* button = "left") {
    // With no move between press and release, the stroke ends on its anchor. The caller has to
    // choose the tool first.
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\npress " + button + "\nwait 2\nrelease\n";
}

TEST_F(Stroke, DrawingAreaEndsAboveThePanel) {
    EXPECT_EQ(drawing_area().bottom, 134);
    EXPECT_EQ(drawing_area().right, 319);
    panel_visible = false;
    EXPECT_EQ(drawing_area().bottom, 199);
}

TEST_F(Stroke, CursorShapeFollowsTheDrawingArea) {
    // Local to this test; the table further down uses a different type of the same name.
    struct shape_case {
        bool panel;
        int y, shape;
    };
    // Rows 134 and 135 are the two sides of the panel's edge. The fixture starts with shape 1, and
    // the cases go to 2, to 1 and back to 2, so a shape that never changed would fail.
    for (auto c : {shape_case{true, 0, 2}, shape_case{true, 134, 2}, shape_case{true, 135, 1},
                   shape_case{true, 199, 1}, shape_case{false, 199, 2}, shape_case{false, 150, 2}}) {
        panel_visible = c.panel;
        load("mouse 40 " + std::to_string(c.y) + "\n");
        handle_canvas_mouse();
        EXPECT_EQ(cursor_shape, c.shape) << c.panel << " row " << c.y;
    }
}

TEST_F(Stroke, PressOnRow134DrawsAndOnRow135DoesNot) {
    current_tool = 2;
    click(click_at(40, 134));
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{40, 134}}));
    std::vector<std::uint8_t> before = canvas.bytes;
    click(click_at(40, 135));
    EXPECT_EQ(canvas.bytes, before);
}

TEST_F(Stroke, HiddenPanelDrawsEverywhereAndCommitsTheWholePage) {
    current_tool = 2;
    hide_panel();
    click(click_at(84, 157));   // where the colour grid would be
    // An unchanged left colour shows that the click was not taken as a pick from the colour grid.
    EXPECT_EQ(left_colour, 15);
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{84, 157}}));
    // The commit copies all 64000 bytes of stage_page.
    stage.bytes[319 + 320 * 199] = 7;
    click(click_at(0, 0));
    EXPECT_EQ(canvas.at(319, 199), 7);
}

TEST_F(Stroke, ButtonChoosesTheColour) {
    current_tool = 2;
    left_colour = 4;
    right_colour = 9;
    click(click_at(10, 10, "left"));
    click(click_at(20, 10, "right"));
    EXPECT_EQ(canvas.at(10, 10), 4);
    EXPECT_EQ(canvas.at(20, 10), 9);
}

TEST_F(Stroke, BothOrMiddleButtonsStartNothing) {
    current_tool = 2;
    for (const char* buttons : {"both", "middle"}) {
        // No release follows, so a stroke started here would keep seeing buttons held down.
        load(std::string("mouse 10 10\npress ") + buttons + "\n");
        handle_canvas_mouse();   // returns at once: no stroke loop waits for a release
        EXPECT_TRUE(canvas.pixels_not(0).empty()) << buttons;
    }
}

TEST_F(Stroke, ToolsWithoutAProcedureChangeNothing) {
    for (int tool = 15; tool <= 22; ++tool) {
        current_tool = static_cast<std::uint8_t>(tool);
        load("mouse 10 10\npress left\n");
        handle_canvas_mouse();   // returns while the button is still held
        EXPECT_TRUE(canvas.pixels_not(0).empty()) << tool;
    }
}

TEST_F(Stroke, RightmostDriverColumnIsColumn319) {
    current_tool = 2;
    // Raw columns count two to a pixel: 639 / 2 gives 319 with the remainder dropped, while row 50
    // is taken as it is.
    click("mouseraw 639 50\npress left\nwait 2\nrelease\n");
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{319, 50}}));
}

// The panel and smooth flags are set before the stroke runs. The expected drawing is a plain
// function pointer, so the lambdas in the table cannot capture anything and must repeat the
// script's coordinates as constants.
struct shape_case {
    const char* name;
    int tool;
    bool panel, smooth;
    const char* script;
    void (*expected)(page_handle);   // drawn in colour 15 on a page of 0
};

// Expected coordinates are those after clamping. A line let go at row 180 ends at 134, and a
// circle centred on row 120 gets radius 134 - 120 = 14 instead of 50. With the panel hidden the
// radius stays 50, although 180 + 50 lies below the last row, 199. The radius is the column
// distance alone, so an end at column 93 from an anchor at 100 gives 7.
const shape_case shape_cases[] = {
    {"line click", 2, true, false, "mouse 30 40\npress left\nwait 2\nrelease\n",
     [](page_handle p) { put_pixel(30, 40, 15, p); }},
    {"rectangle click", 3, true, false, "mouse 30 40\npress left\nwait 2\nrelease\n",
     [](page_handle p) { put_pixel(30, 40, 15, p); }},
    {"bar click", 5, true, false, "mouse 30 40\npress left\nwait 2\nrelease\n",
     [](page_handle p) { put_pixel(30, 40, 15, p); }},
    {"circle click", 4, true, false, "mouse 30 40\npress left\nwait 2\nrelease\n",
     [](page_handle p) { put_pixel(30, 40, 15, p); }},
    {"line clamped above the panel", 2, true, false,
     "mouse 10 100\npress left\nwait 2\nmouse 30 150\nwait 2\nmouse 50 180\nwait 2\nrelease\n",
     [](page_handle p) { draw_line(10, 100, 50, 134, 15, p); }},
    {"rectangle backwards", 3, true, false, "mouse 60 50\npress left\nwait 2\nmouse 20 10\nwait 2\nrelease\n",
     [](page_handle p) { draw_rect(60, 50, 20, 10, 15, p); }},
    {"bar up and left", 5, true, false, "mouse 200 50\npress left\nwait 2\nmouse 20 10\nwait 2\nrelease\n",
     [](page_handle p) { fill_bar(20, 10, 200, 50, 15, p); }},
    {"bar ignores anti-aliasing", 5, true, true, "mouse 200 50\npress left\nwait 2\nmouse 20 10\nwait 2\nrelease\n",
     [](page_handle p) { fill_bar(20, 10, 200, 50, 15, p); }},
    {"circle shrunk to the drawing area", 4, true, false, "mouse 100 120\npress left\nwait 2\nmouse 150 120\nwait 2\nrelease\n",
     [](page_handle p) { draw_circle(100, 120, 14, 15, p); }},
    {"circle with the panel hidden", 4, false, false, "mouse 100 180\npress left\nwait 2\nmouse 150 180\nwait 2\nrelease\n",
     [](page_handle p) { draw_circle(100, 180, 50, 15, p); }},
    // Only the bottom limits the radius: past the top and the left edge the circle is cut, not shrunk.
    {"circle past the top edge", 4, true, false, "mouse 100 10\npress left\nwait 2\nmouse 150 10\nwait 2\nrelease\n",
     [](page_handle p) { draw_circle(100, 10, 50, 15, p); }},
    {"circle past the left edge", 4, true, false, "mouse 5 60\npress left\nwait 2\nmouse 35 60\nwait 2\nrelease\n",
     [](page_handle p) { draw_circle(5, 60, 30, 15, p); }},
    {"circle radius from the column only", 4, true, false,
     "mouse 100 50\npress left\nwait 2\nmouse 110 90\nwait 2\nmouse 110 5\nwait 2\nrelease\n",
     [](page_handle p) { draw_circle(100, 50, 10, 15, p); }},
    {"circle left of the anchor", 4, true, false, "mouse 100 50\npress left\nwait 2\nmouse 93 50\nwait 2\nrelease\n",
     [](page_handle p) { draw_circle(100, 50, 7, 15, p); }},
    {"free hand chain", 1, true, false,
     "mouse 10 10\npress left\nwait 2\nmouse 20 10\nwait 2\nmouse 20 20\nwait 2\nmouse 5 140\nwait 2\nrelease\n",
     [](page_handle p) {
         draw_line(10, 10, 20, 10, 15, p);
         draw_line(20, 10, 20, 20, 15, p);
         // Row 140 of the script is clamped to 134; each segment starts where the one before it
         // ended.
         draw_line(20, 20, 5, 134, 15, p);
     }},
    {"anti-aliased line", 2, true, true, "mouse 10 10\npress left\nwait 2\nmouse 60 30\nwait 2\nrelease\n",
     [](page_handle p) { draw_aa_line(10, 10, 60, 30, 15, p, current_palette); }},
    {"anti-aliased rectangle", 3, true, true, "mouse 10 10\npress left\nwait 2\nmouse 60 30\nwait 2\nrelease\n",
     [](page_handle p) { draw_aa_rect(10, 10, 60, 30, 15, p, current_palette); }},
    {"anti-aliased circle", 4, true, true, "mouse 60 60\npress left\nwait 2\nmouse 80 60\nwait 2\nrelease\n",
     [](page_handle p) { draw_aa_circle(60, 60, 20, 15, p, current_palette); }},
    // Two passes a position (each "wait 2"), every pass building on the last:
    // the halos of the points where the mouse rests are blended again.
    {"anti-aliased free hand", 1, true, true,
     "mouse 10 10\npress left\nwait 2\nmouse 30 10\nwait 2\nmouse 30 30\nwait 2\nrelease\n",
     [](page_handle p) {
         // Three positions with two passes each make six segments. The first two rest on the press
         // point; then each move gives one long segment and one that rests at its end. Changing a
         // wait in the script changes this list.
         const int segments[6][4] = {{10, 10, 10, 10}, {10, 10, 10, 10}, {10, 10, 30, 10},
                                     {30, 10, 30, 10}, {30, 10, 30, 30}, {30, 30, 30, 30}};
         for (const auto& s : segments) {
             draw_aa_line(std::int16_t(s[0]), std::int16_t(s[1]), std::int16_t(s[2]), std::int16_t(s[3]), 15, p,
                          current_palette);
         }
     }},
};

TEST_F(Stroke, ShapesDrawWhereTheButtonIsReleased) {
    for (const auto& c : shape_cases) {
        canvas.bytes.assign(page_bytes, 0);
        panel_visible = c.panel;
        antialias = c.smooth;
        // Must follow the clearing of canvas and the panel flag, since it builds frame and stage
        // from both; otherwise the stroke would start over the previous case's picture.
        compose();
        current_tool = static_cast<std::uint8_t>(c.tool);
        click(c.script);
        scratch_page expected;
        c.expected(expected.page());
        // The set of positions ignores shades; the byte comparison after it also catches a wrong
        // colour, which matters for the blended pixels of the smooth cases.
        EXPECT_EQ(canvas.pixels_not(0), expected.pixels_not(0)) << c.name;
        EXPECT_EQ(canvas.bytes, expected.bytes) << c.name;
    }
}

TEST_F(Stroke, CancelledShapesLeaveThePictureAlone) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    // One saved copy serves all five tools, because each must leave the page as it found it. Once
    // both buttons have been down, going on with the left one and moving to (90, 70) must still
    // commit nothing.
    for (int tool = 1; tool <= 5; ++tool) {
        current_tool = static_cast<std::uint8_t>(tool);
        // The second button joins mid-stroke, then one is let go again before release.
        click("mouse 30 30\npress left\nwait 2\nmouse 80 60\nwait 2\npress both\nwait 2\npress left\nwait 2\n"
              "mouse 90 70\nwait 2\nrelease\n");
        EXPECT_EQ(canvas.bytes, before) << "tool " << tool;
    }
}

}  // namespace
