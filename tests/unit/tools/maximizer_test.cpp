#include "tool_machine.h"

#include <cstdio>

namespace {

// The box opens at (50, 10): cell (j, i) at (55 + 3j, 18 + 3i), "ok" at
// x 55..95 and "cancel" at x 105..145, both on rows 110..120, the title strip
// on rows 10..17.
class Maximizer : public ToolMachine {
protected:
    void SetUp() override {
        ToolMachine::SetUp();
        current_tool = 13;
    }
    static std::string at(int x, int y) { return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    static std::string press(int x, int y, const char* button = "left") {
        return at(x, y) + "press " + button + "\nwait 2\nrelease\nwait 2\n";
    }
    static std::string open_at(int x, int y) { return at(x, y) + "press left\nwait 2\nrelease\nwait 2\n"; }
    static std::string ok() { return at(70, 115) + "press left\nwait 2\nrelease\n"; }
    static std::string cancel() { return at(120, 115) + "press left\nwait 2\nrelease\n"; }
};

TEST_F(Maximizer, SquareStaysInsideTheDrawingArea) {
    left_colour = 15;
    click(at(300, 130) + "press left\nwait 2\nshot " + own_file("mark.raw") + "\nwait 1\nrelease\nwait 2\n" + press(55, 18) +
          press(142, 105) + ok());
    // The mark: columns 289..318 (never 319), rows 105..134, XORed with colour 15 over colour 0.
    EXPECT_EQ(shot_pixels(own_file("mark.raw"), 15, 250, 80, 319, 134), rectangle_pixels(289, 105, 318, 134));
    std::remove(own_file("mark.raw").c_str());
    // The first and last cells are pixels (289, 105) and (318, 134).
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{289, 105}, {318, 134}}));
    EXPECT_EQ(canvas.at(318, 134), 15);
}

TEST_F(Maximizer, OkKeepsTheEditAndCancelDropsIt) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    left_colour = 77;
    click(open_at(0, 0) + press(55, 18) + cancel());
    EXPECT_EQ(canvas.bytes, before);
    compose();
    click(open_at(0, 0) + press(55, 18) + ok());
    std::vector<std::uint8_t> want = before;
    want[0] = 77;
    EXPECT_EQ(canvas.bytes, want);
    EXPECT_EQ(cursor_shape, 1);
}

TEST_F(Maximizer, RightButtonSetsTheRightColourAndBothSetNothing) {
    right_colour = 33;
    click(open_at(10, 20) + press(58, 18, "right") + press(61, 18, "both") + ok());
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{11, 20}}));
    EXPECT_EQ(canvas.at(11, 20), 33);
}

TEST_F(Maximizer, HeldButtonSetsEveryCellItPasses) {
    click(open_at(0, 0) + at(55, 18) + "press left\nwait 2\n" + at(58, 18) + "wait 2\n" + at(61, 21) +
          "wait 2\nrelease\nwait 2\n" + ok());
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{0, 0}, {1, 0}, {2, 1}}));
}

TEST_F(Maximizer, PanelColoursCanBePickedWhileOpen) {
    // Cell 41 of the grid (index 40) is at x 47..51, y 160..164.
    click(open_at(0, 0) + press(49, 162, "right") + press(58, 21, "right") + ok());
    EXPECT_EQ(right_colour, 40);
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{1, 1}}));
    EXPECT_EQ(canvas.at(1, 1), 40);
    // The redrawn colour area stayed in the background.
    EXPECT_EQ(stage.at(190, 160), 40);
}

TEST_F(Maximizer, DraggedByTheTitleStrip) {
    // The box's left edge goes 50 columns left of the mouse and its top 4 rows above it:
    // at (200, 60) the box is at (150, 56), its cell (0, 0) at (155, 64), "ok" at x 155..195, y 156..166.
    left_colour = 12;
    click(open_at(0, 0) + at(60, 12) + "press left\nwait 2\n" + at(120, 40) + "wait 2\n" + at(200, 60) +
          "wait 2\nrelease\nwait 2\n" + press(155, 64) + at(170, 160) + "press left\nwait 2\nrelease\n");
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{0, 0}}));
    EXPECT_EQ(canvas.at(0, 0), 12);
}

TEST_F(Maximizer, BoxDraggedPartlyOffThePageIsClipped) {
    // At (0, 4) the box is at (-50, 0): cell (16, 0) at x 3..5, y 8..10, "ok" off the page. Then
    // past the bottom-right corner, at (319, 199): the box at (269, 195). Back at (200, 60) for "ok".
    left_colour = 12;
    click(open_at(0, 0) + at(60, 12) + "press left\nwait 2\n" + at(0, 4) + "wait 2\nrelease\nwait 2\n" + press(4, 9) +
          at(10, 3) + "press left\nwait 2\n" + at(319, 199) + "wait 2\nshot " + own_file("corner.raw") + "\n" +
          at(200, 60) + "wait 2\nrelease\nwait 2\n" + at(170, 160) + "press left\nwait 2\nrelease\n");
    // The box's top-left corner showed at (269, 195) over the panel.
    EXPECT_EQ(shot_pixels(own_file("corner.raw"), ui_light_gray, 270, 196, 310, 199).size(), 41u * 4);
    std::remove(own_file("corner.raw").c_str());
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{16, 0}}));
    EXPECT_EQ(canvas.at(16, 0), 12);
}

TEST_F(Maximizer, BothButtonsDoNotCancelTheMarking) {
    click(at(0, 0) + "press left\nwait 2\npress both\nwait 2\nrelease\nwait 2\n" + press(55, 18) + ok());
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{0, 0}}));
}

}  // namespace
