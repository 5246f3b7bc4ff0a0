#include "tool_machine.h"

namespace {

class TextTool : public ToolMachine {
protected:
    void SetUp() override {
        ToolMachine::SetUp();
        current_tool = 6;
    }
    // A click at (x, y), then the keys, all in the buffer before the tool starts.
    void write(int x, int y, const std::string& keys) {
        click("mouse " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 1\nrelease\n" + keys);
    }
    static pixel_set lines(std::initializer_list<std::pair<const char*, int>> rows, int x) {
        pixel_set all;
        for (auto [text, y] : rows) all.merge(text_pixels(text, x, y));
        return all;
    }
};

TEST_F(TextTool, TypedTextAtThePressPoint) {
    left_colour = 14;
    write(10, 10, "type hi\nkey esc\n");
    // Capitals: the glyphs of codes 72 and 73 at x 10..14 and 16..20.
    EXPECT_EQ(canvas.pixels_not(0), text_pixels("HI", 10, 10));
    EXPECT_EQ(canvas.at(10, 10), 14);
    // The text cursor two columns to the left was shown but never committed.
    for (int y = 10; y <= 15; ++y) EXPECT_EQ(canvas.at(8, y), 0) << y;
    const std::uint8_t* screen = headless_display();
    for (int y = 10; y <= 15; ++y) EXPECT_EQ(screen[8 + 320 * y], ui_white) << y;
}

TEST_F(TextTool, RightButtonColour) {
    right_colour = 9;
    click("mouse 10 10\npress right\nwait 1\nrelease\ntype a\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), text_pixels("A", 10, 10));
    EXPECT_EQ(canvas.at(11, 10), 9);
}

TEST_F(TextTool, MovedUpToFitAboveThePanel) {
    write(10, 133, "type a\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), text_pixels("A", 10, 129));
}

TEST_F(TextTool, EnterOnlyWhileTheNextLineFits) {
    // 120 + 6 + 6 < 134 takes the first Enter; 120 + 12 + 6 is not below 134.
    write(10, 120, "type a\nkey enter\ntype b\nkey enter\ntype c\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), lines({{"A", 120}, {"BC", 126}}, 10));
}

TEST_F(TextTool, EnterRefusedWhenTheNextLineWouldEndOnTheLastRow) {
    // 122 + 6 + 6 = 134 is not below 134.
    write(10, 122, "type a\nkey enter\ntype b\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), text_pixels("AB", 10, 122));
}

TEST_F(TextTool, EnterCountsTheLinesDrawnNotTheLineEnds) {
    // A text ending in Enter draws one line fewer than the cursor's: empty, then "\r" (one line),
    // give 120 + 0 + 6 and 120 + 6 + 6 below 134, so both are taken; the third Enter (120 + 12 + 6)
    // is refused. The x goes on the third line, at row 132, and only its rows up to 134 are kept.
    write(10, 120, "key enter\nkey enter\nkey enter\ntype x\nkey esc\n");
    pixel_set kept;
    for (auto p : text_pixels("X", 10, 132))
        if (p.second <= 134) kept.insert(p);
    EXPECT_EQ(canvas.pixels_not(0), kept);
}

TEST_F(TextTool, EnterLimitWithThePanelHidden) {
    hide_panel();
    // From row 180: lines at 180, 186 and 192; a fourth would need 180 + 18 + 6 < 199.
    write(10, 180, "type a\nkey enter\ntype b\nkey enter\ntype c\nkey enter\ntype d\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), lines({{"A", 180}, {"B", 186}, {"CD", 192}}, 10));
}

TEST_F(TextTool, Backspace) {
    // On an empty text it does nothing; after Enter it joins the lines again.
    write(10, 10, "key backspace\ntype a\nkey enter\nkey backspace\ntype b\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), text_pixels("AB", 10, 10));
    write(10, 50, "type xyz\nkey backspace\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), lines({{"AB", 10}, {"XY", 50}}, 10));
}

TEST_F(TextTool, CursorFollowsTheLineEnds) {
    write(40, 20, "type a\nkey enter\nkey esc\n");
    const std::uint8_t* screen = headless_display();
    // The last frame shows the cursor on the second line, at rows 26..31.
    EXPECT_EQ(screen[38 + 320 * 26], ui_white);
    EXPECT_EQ(screen[38 + 320 * 31], ui_white);
    EXPECT_NE(screen[38 + 320 * 25], ui_white);
}

TEST_F(TextTool, SemicolonOrF1DiscardsTheText) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    write(10, 10, "type a;b\nkey esc\n");
    EXPECT_EQ(canvas.bytes, before);
    write(10, 10, "type a\nkey f1\ntype b\nkey esc\n");
    EXPECT_EQ(canvas.bytes, before);
}

TEST_F(TextTool, ShownWhileTypedEvenWhenDiscarded) {
    // F1 gives an empty glyph for its 0 and the semicolon glyph for 59.
    write(10, 10, "type a\nkey f1\nkey esc\n");
    const std::uint8_t* screen = headless_display();
    pixel_set shown;
    for (int y = 10; y <= 14; ++y)
        for (int x = 10; x <= 30; ++x)
            if (screen[x + 320 * y] == 15) shown.insert({x, y});
    pixel_set expected = text_pixels("A", 10, 10);
    expected.merge(text_pixels(";", 22, 10));
    EXPECT_EQ(shown, expected);
}

TEST_F(TextTool, EscapeAloneCommitsNothingVisible) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    write(10, 10, "key esc\n");
    EXPECT_EQ(canvas.bytes, before);
}

TEST_F(TextTool, BothButtonsDoNotCancel) {
    click("mouse 10 10\npress both\nwait 1\npress left\nwait 1\nrelease\n");   // both together start nothing
    EXPECT_TRUE(canvas.pixels_not(0).empty());
    click("mouse 10 10\npress left\nwait 1\npress both\nwait 1\nrelease\nwait 1\ntype a\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), text_pixels("A", 10, 10));
}

TEST_F(TextTool, TextStopsAt255Characters) {
    hide_panel();
    // Once 255 characters are typed, the Enter and the "b" after them are dropped too.
    write(10, 10, "type " + std::string(256, 'a') + "\nkey enter\ntype b\nkey esc\n");
    EXPECT_EQ(canvas.pixels_not(0), text_pixels(short_text(std::string(255, 'a')), 10, 10));
}

}  // namespace
