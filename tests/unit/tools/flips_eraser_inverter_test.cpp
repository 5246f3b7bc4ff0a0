/*
 * Runs the flips, the eraser and the inverter through scripted mouse strokes and checks which
 * canvas bytes changed. A test that writes pixels calls compose() before the stroke, which copies
 * canvas through frame into stage. Tool, colours and sizes are globals, so they must be set before
 * the click() inside drag(), which returns only once the stroke has ended.
 */
#include "tool_machine.h"

namespace {

class AreaTools : public ToolMachine {
protected:
    // The extra lines play after the last move and before the release, so a mouse line in them
    // changes where the stroke ends. To add stops on the way only, finish them at (x2, y2) again.
    void drag(int tool, int x1, int y1, int x2, int y2, const std::string& extra = "") {
        current_tool = static_cast<std::uint8_t>(tool);
        click("mouse " + std::to_string(x1) + " " + std::to_string(y1) + "\npress left\nwait 2\nmouse " +
              std::to_string(x2) + " " + std::to_string(y2) + "\nwait 2\n" + extra + "release\n");
    }
    void set(int x, int y, std::uint8_t c) {
        canvas.bytes[x + 320 * y] = c;
    }
};

constexpr int flip_h = 10, flip_v = 11, eraser = 12, inverter = 14;

TEST_F(AreaTools, FlipHorizontallyMirrorsARow) {
    set(10, 10, 1);
    set(11, 10, 2);
    set(12, 10, 3);
    compose();
    drag(flip_h, 10, 10, 12, 10);
    EXPECT_EQ(canvas.at(10, 10), 3);
    EXPECT_EQ(canvas.at(11, 10), 2);
    EXPECT_EQ(canvas.at(12, 10), 1);
    // Flipped vertically, one row stays as it is.
    const std::vector<std::uint8_t> before = canvas.bytes;
    drag(flip_v, 10, 10, 12, 10);
    EXPECT_EQ(canvas.bytes, before);
}

TEST_F(AreaTools, FlipsMirrorTheWholeRectangle) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> original = canvas.bytes;
    auto at = [&](int x, int y) { return original[x + 320 * y]; };
    // The preview always mirrors the picture itself, whatever sizes the drag passed through.
    drag(flip_h, 20, 30, 60, 50, "mouse 40 40\nwait 2\nmouse 60 50\nwait 2\n");
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            bool inside = x >= 20 && x <= 60 && y >= 30 && y <= 50;
            // Both pairs of edges add up to 80 (20 + 60 and 30 + 50): column 20 takes column 60,
            // and row 30 takes row 50 in the second half.
            ASSERT_EQ(canvas.at(x, y), inside ? at(80 - x, y) : at(x, y)) << x << "," << y;
        }
    canvas.bytes = original;
    compose();
    drag(flip_v, 20, 30, 60, 50);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            bool inside = x >= 20 && x <= 60 && y >= 30 && y <= 50;
            ASSERT_EQ(canvas.at(x, y), inside ? at(x, 80 - y) : at(x, y)) << x << "," << y;
        }
}

TEST_F(AreaTools, SelectionGrowsOnlyDownAndRightAndStopsAtTheDrawingArea) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> original = canvas.bytes;
    // Left of the press point: only its column, rows 100..134.
    drag(flip_v, 50, 100, 10, 190);
    for (int y = 0; y < 200; ++y) {
        // The end column is clamped to 50 and the end row from 190 to 134, so row y takes row 234
        // - y: row 100 takes row 134.
        const std::uint8_t want = (y >= 100 && y <= 134) ? original[50 + 320 * (234 - y)] : original[50 + 320 * y];
        ASSERT_EQ(canvas.at(50, y), want) << y;
    }
    EXPECT_EQ(canvas.at(49, 100), original[49 + 320 * 100]);
    EXPECT_EQ(canvas.at(51, 100), original[51 + 320 * 100]);
}

TEST_F(AreaTools, ClickAloneTouchesOnePixel) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> original = canvas.bytes;
    drag(flip_h, 70, 70, 70, 70);
    EXPECT_EQ(canvas.bytes, original);
    drag(flip_v, 70, 70, 60, 60);
    EXPECT_EQ(canvas.bytes, original);
    left_colour = 15;
    // A one-pixel flip looks the same as no stroke at all; the XOR shows that the lone pixel
    // really is in the area.
    drag(inverter, 70, 70, 70, 70);
    std::vector<std::uint8_t> want = original;
    want[70 + 320 * 70] ^= 15;
    EXPECT_EQ(canvas.bytes, want);
}

TEST_F(AreaTools, InverterXorsWithTheLeftColour) {
    set(10, 10, 3);
    set(11, 10, 200);
    compose();
    left_colour = 15;
    drag(inverter, 10, 10, 11, 10);
    EXPECT_EQ(canvas.at(10, 10), 12);
    EXPECT_EQ(canvas.at(11, 10), 200 ^ 15);
    left_colour = 255;
    drag(inverter, 10, 10, 11, 10);
    EXPECT_EQ(canvas.at(10, 10), 255 - 12);
    // The same inversion twice restores the area; colour 0 changes nothing.
    drag(inverter, 10, 10, 11, 10);
    EXPECT_EQ(canvas.at(10, 10), 12);
    left_colour = 0;
    drag(inverter, 0, 0, 319, 134);
    EXPECT_EQ(canvas.at(10, 10), 12);
    // Still the two pixels set at the start: the second holds 200 ^ 15 = 199, and XOR with 0 adds
    // none.
    EXPECT_EQ(canvas.pixels_not(0).size(), 2u);
}

TEST_F(AreaTools, EraserSquares) {
    struct square_case {
        int size, x, y;
        bool panel;
        int x1, y1, x2, y2;
    };
    // Size n covers n + 1 pixels a side: 10 at column 100 gives 95..105. Near an edge the square
    // is moved inside, so at column 318 it is 309..319; a side is cut only when it is longer than
    // the area.
    const square_case cases[] = {
        {10, 100, 50, true, 95, 45, 105, 55},
        {10, 2, 2, true, 0, 0, 10, 10},
        {10, 100, 133, true, 95, 124, 105, 134},
        {10, 318, 60, true, 309, 55, 319, 65},
        {10, 100, 198, false, 95, 189, 105, 199},
        {0, 40, 40, true, 40, 40, 40, 40},
        {5, 40, 40, true, 38, 38, 43, 43},   // odd: the mouse on the upper-left middle pixel
        // Larger than the drawing area: cut to it.
        {200, 100, 50, true, 0, 0, 200, 134},
        {255, 300, 100, true, 64, 0, 319, 134},
        {255, 10, 10, false, 0, 0, 255, 199},
    };
    for (const auto& c : cases) {
        // The page is cleared to the right colour, 0, so the whole square turns to 9 and
        // pixels_not(0) reads it back.
        canvas.bytes.assign(page_bytes, 0);
        panel_visible = c.panel;
        compose();
        const std::vector<std::uint8_t> panel_rows(stage.bytes.begin() + 135 * 320, stage.bytes.end());
        eraser_size = static_cast<std::uint8_t>(c.size);
        left_colour = 9;
        right_colour = 0;
        drag(eraser, c.x, c.y, c.x, c.y);
        EXPECT_EQ(canvas.pixels_not(0), rectangle_pixels(c.x1, c.y1, c.x2, c.y2)) << c.size << " at " << c.x << "," << c.y;
        if (c.panel) {
            EXPECT_EQ(std::vector<std::uint8_t>(stage.bytes.begin() + 135 * 320, stage.bytes.end()), panel_rows) << c.size;
        }
    }
}

TEST_F(AreaTools, EraserReplacesOnlyTheRightColour) {
    set(100, 50, 4);
    set(101, 50, 0);
    compose();
    left_colour = 9;
    right_colour = 4;
    eraser_size = 0;
    drag(eraser, 101, 50, 101, 50);
    // This pixel holds 0, not the right colour 4, so it stays.
    EXPECT_EQ(canvas.at(101, 50), 0);
    EXPECT_EQ(canvas.at(100, 50), 4);
    drag(eraser, 100, 50, 100, 50);
    EXPECT_EQ(canvas.at(100, 50), 9);
}

TEST_F(AreaTools, EraserKeepsOnlyTheSquareAtTheRelease) {
    left_colour = 9;
    right_colour = 0;
    drag(eraser, 50, 50, 200, 100, "mouse 120 70\nwait 2\nmouse 200 100\nwait 2\n");
    EXPECT_EQ(canvas.pixels_not(0), rectangle_pixels(195, 95, 205, 105));
}

TEST_F(AreaTools, CancelLeavesThePictureAlone) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    for (int tool : {flip_h, flip_v, eraser, inverter}) {
        right_colour = canvas.at(60, 60);
        // Going from both buttons to the right one alone must not revive the stroke. A committed
        // flip or inversion of 40..80 would alter this pattern.
        drag(tool, 40, 40, 80, 80, "press both\nwait 2\npress right\nwait 2\n");
        EXPECT_EQ(canvas.bytes, before) << "tool " << tool;
    }
}

}  // namespace
