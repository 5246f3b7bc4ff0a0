#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "panel/map.h"
#include "panel/panel_drawing.h"
#include "panel/tool_settings.h"
#include "vdu/palette.h"
#include "vdu/pages.h"
#include "vdu/text.h"

namespace {

class PanelDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        vdu_init();
        map_count = map_count_word();
        frame_page = frame.data();
        select_palette(1);
        frame.fill(background);
        current_tool = 1;
        left_colour = 15;
        right_colour = 0;
        status_text = "kurel v3.80";
    }
    void TearDown() override { frame_page = nullptr; }
    std::uint8_t at(int x, int y) const { return frame[x + 320 * y]; }
    static map_rect entry(int n) {
        map_rect r{};
        map_rect_of(n, r);
        return r;
    }
    // A button's top edge, one pixel in from its corner, is dark gray only when sunken.
    bool sunken(int n) const {
        map_rect r = entry(n);
        return at(r.x1 + 1, r.y1) == ui_dark_gray;
    }
    // The four edges of a frame drawn one pixel around a grid cell.
    void expect_mark(int cell, std::uint8_t top_left, std::uint8_t bottom_right, const char* what) const {
        map_rect c = entry(cell + 1);
        int x1 = c.x1 - 1, y1 = c.y1 - 1, x2 = c.x2 + 1, y2 = c.y2 + 1;
        for (int x = x1; x < x2; ++x) EXPECT_EQ(at(x, y1), top_left) << what << " top " << x;
        for (int y = y1; y < y2; ++y) EXPECT_EQ(at(x1, y), top_left) << what << " left " << y;
        for (int x = x1 + 1; x <= x2; ++x) EXPECT_EQ(at(x, y2), bottom_right) << what << " bottom " << x;
        for (int y = y1 + 1; y <= y2; ++y) EXPECT_EQ(at(x2, y), bottom_right) << what << " right " << y;
        EXPECT_EQ(at(x1, y2), ui_light_gray) << what;
        EXPECT_EQ(at(x2, y1), ui_light_gray) << what;
    }
    static constexpr std::uint8_t background = 77;
    std::array<std::uint8_t, 64000> frame{};
};

TEST_F(PanelDrawing, OnlyTheSelectedToolButtonIsSunken) {
    const int tools[] = {1, 3, 6, 14};
    for (int tool : tools) {
        current_tool = static_cast<std::uint8_t>(tool);
        draw_panel();
        for (int t = 1; t <= 14; ++t) EXPECT_EQ(sunken(256 + t), t == tool) << "selected " << tool << " button " << t;
    }
}

TEST_F(PanelDrawing, ToolsWithoutButtonsSinkNoneAndDrawNothingThere) {
    current_tool = 15;
    draw_panel();
    for (int t = 1; t <= 14; ++t) EXPECT_FALSE(sunken(256 + t)) << t;
    // The places of tools 15..22 show the panel's background.
    for (int n = 271; n <= 278; ++n) {
        map_rect r = entry(n);
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) ASSERT_EQ(at(x, y), ui_light_gray) << n << " " << x << "," << y;
    }
}

TEST_F(PanelDrawing, ReservedRectanglesShowTheBackground) {
    draw_panel();
    for (int n : {283, 284, 285, 287, 288, 289}) {
        map_rect r = entry(n);
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) ASSERT_EQ(at(x, y), ui_light_gray) << n << " " << x << "," << y;
    }
}

TEST_F(PanelDrawing, RowAboveThePanelIsBlack) {
    draw_panel();
    for (int x = 0; x < 320; ++x) EXPECT_EQ(at(x, 135), ui_black) << x;
    // Rows above it are not touched.
    for (int x = 0; x < 320; ++x) EXPECT_EQ(at(x, 134), background) << x;
}

TEST_F(PanelDrawing, StartColourMarks) {
    draw_panel();
    // Left colour 15: bright around x 82..86, y 155..159; right colour 0: sunken around x 7..11.
    EXPECT_EQ(entry(16).x1, 82);
    EXPECT_EQ(entry(1).x1, 7);
    expect_mark(15, ui_white, ui_dark_gray, "left");
    expect_mark(0, ui_dark_gray, ui_face, "right");
    EXPECT_EQ(at(84, 157), 15);
    EXPECT_EQ(at(9, 157), 0);
}

TEST_F(PanelDrawing, SameColourShowsTheBrightMark) {
    left_colour = right_colour = 40;
    draw_panel();
    expect_mark(40, ui_white, ui_dark_gray, "both");
}

TEST_F(PanelDrawing, GridCellsHoldTheirIndexes) {
    draw_panel();
    for (int n = 1; n <= 256; ++n) {
        map_rect r = entry(n);
        // The cells' centres; marks only touch the cells' edges.
        EXPECT_EQ(at(r.x1 + 2, r.y1 + 2), n - 1) << n;
    }
}

TEST_F(PanelDrawing, ColourBoxes) {
    left_colour = 4;
    right_colour = 200;
    draw_panel();
    struct box_case {
        int n;
        std::uint8_t colour;
    };
    for (auto c : {box_case{279, 4}, box_case{280, 200}}) {
        map_rect r = entry(c.n);
        EXPECT_EQ(at((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2), c.colour) << c.n;
        EXPECT_EQ(at(r.x1 + 3, r.y1), ui_dark_gray) << c.n;
        EXPECT_EQ(at(r.x1 + 3, r.y2), ui_face) << c.n;
        EXPECT_EQ(at(r.x1, r.y2), ui_light_gray) << c.n;
        EXPECT_EQ(at(r.x1 + 3, r.y1 + 1), ui_light_gray) << c.n;   // the inner outline
        EXPECT_EQ(at(r.x1 + 2, r.y1 + 2), c.colour) << c.n;
    }
}

TEST_F(PanelDrawing, StatusTextIsCentredAndNotCutToItsBox) {
    // 20 characters: (203 + 313) div 2 - 60 = 198, left of the box. "M" has
    // ink in its first and last columns, so glyph k spans x 198 + 6k .. 202 + 6k.
    status_text = "MMMMMMMMMMMMMMMMMMMM";
    draw_panel();
    const int y = 182 + 3;
    // The first glyph's left column lies under the "open" button, drawn after
    // the status box; its right column is seen.
    EXPECT_EQ(at(202, y), ui_white);
    EXPECT_NE(at(198, y), ui_white);
    for (int k = 1; k < 20; ++k) {
        EXPECT_EQ(at(198 + 6 * k, y), ui_white) << k;
        EXPECT_EQ(at(202 + 6 * k, y), ui_white) << k;
        EXPECT_NE(at(203 + 6 * k, y), ui_white) << k;
    }
    // The last glyph runs past the box's right edge at 313 onto the panel.
    EXPECT_EQ(at(316, y), ui_white);
}

TEST_F(PanelDrawing, StartStatusText) {
    // "kurel v3.80" is 11 characters: x = 258 - 33 = 225; "K" has ink in its first column.
    draw_panel();
    EXPECT_EQ(at(225, 185), ui_white);
    EXPECT_NE(at(224, 185), ui_white);
}

TEST_F(PanelDrawing, ToolIcons) {
    draw_panel();
    struct icon_pixel {
        int tool, dx, dy;   // from the button's top-left corner (x1, y1); buttons are 13 x 12
        std::uint8_t expected;
    };
    const icon_pixel cases[] = {
        {1, 2, 5, ui_black},   {1, 10, 5, ui_black},  {1, 2, 4, ui_light_gray},   // free hand: one row at ym
        {2, 3, 2, ui_black},   {2, 6, 5, ui_black},   {2, 10, 9, ui_black},  {2, 2, 2, ui_light_gray},   // line
        {3, 2, 2, ui_black},   {3, 10, 9, ui_black},  {3, 5, 5, ui_light_gray},   // rectangle outline
        {4, 6, 2, ui_black},   {4, 6, 8, ui_black},   {4, 3, 5, ui_black},   {4, 9, 5, ui_black},   // circle
        {4, 6, 5, ui_light_gray},
        {5, 5, 5, ui_black},                                                       // bar
        {7, 2, 2, ui_black},   {7, 3, 2, ui_light_gray}, {7, 10, 8, ui_black}, {7, 10, 9, ui_light_gray},
        {8, 2, 2, ui_white},   {8, 10, 9, ui_black},  {8, 3, 9, ui_black},        // copier: shadow below right
        {9, 2, 2, ui_white},   {9, 10, 9, ui_white},
        {10, 2, 5, ui_black},  {10, 4, 3, ui_black},  {10, 8, 7, ui_black},       // arrow heads
        {11, 6, 2, ui_black},  {11, 4, 4, ui_black},  {11, 8, 7, ui_black},
        {12, 2, 2, ui_yellow}, {12, 10, 9, ui_black},
        {13, 3, 3, ui_white},  {13, 3, 2, ui_face},   {13, 2, 3, ui_face},  {13, 4, 1, ui_black}, {13, 9, 9, ui_black},
        {14, 2, 2, ui_black},  {14, 7, 2, ui_white},  {14, 2, 7, ui_white}, {14, 7, 7, ui_black},
    };
    for (const auto& c : cases) {
        map_rect r = entry(256 + c.tool);
        EXPECT_EQ(at(r.x1 + c.dx, r.y1 + c.dy), c.expected) << "tool " << c.tool << " +" << c.dx << ",+" << c.dy;
    }
}

TEST_F(PanelDrawing, TextToolButtonShowsItsCaption) {
    // Entry 262 is x 77..89, y 139..150: "a" at x 83 + 1 - 3 = 81, y 142, raised or sunken.
    std::array<std::uint8_t, 64000> glyph{};
    draw_text("a", 81, 142, 1, glyph.data());
    for (int tool : {1, 6}) {
        current_tool = static_cast<std::uint8_t>(tool);
        draw_panel();
        for (int y = 140; y <= 149; ++y)
            for (int x = 78; x <= 88; ++x)
                EXPECT_EQ(at(x, y) == ui_black, glyph[x + 320 * y] == 1) << "tool " << tool << " " << x << "," << y;
    }
}

TEST_F(PanelDrawing, CommandCaptions) {
    draw_panel();
    // Each caption box is raised (face on top) with white text inside.
    for (int n : {map_pal_button, map_blur_button, map_save_button, map_open_button}) {
        map_rect r = entry(n);
        EXPECT_EQ(at(r.x1 + 1, r.y1), ui_face) << n;
        int ink = 0;
        for (int y = r.y1 + 1; y < r.y2; ++y)
            for (int x = r.x1 + 1; x < r.x2; ++x) ink += at(x, y) == ui_white;
        EXPECT_GT(ink, 10) << n;
    }
}

TEST_F(PanelDrawing, ColourAreaDrawsOnlyTheColours) {
    left_colour = 9;
    right_colour = 100;
    draw_colour_area();
    EXPECT_EQ(at(entry(101).x1 + 2, entry(101).y1 + 2), 100);
    expect_mark(9, ui_white, ui_dark_gray, "left");
    expect_mark(100, ui_dark_gray, ui_face, "right");
    EXPECT_EQ(at(176, 160), 9);     // left-colour box
    EXPECT_EQ(at(191, 160), 100);   // right-colour box
    EXPECT_EQ(at(10, 195), ui_face);   // the grid's frame
    // No background, status box or buttons.
    EXPECT_EQ(at(0, 135), background);
    EXPECT_EQ(at(10, 140), background);
    EXPECT_EQ(at(250, 187), background);
    EXPECT_EQ(at(180, 175), background);
}

// The panel drawn last is kept and reused. After every change of what it
// shows, on a frame holding anything, it must look as one drawn afresh.
TEST_F(PanelDrawing, KeptPanelLooksAsOneDrawnAfresh) {
    struct step {
        const char* what;
        void (*change)();
    };
    const step steps[] = {
        {"start", [] {}},
        {"the same again", [] {}},
        {"a short status", [] { status_text = "mouse: 10,20"; }},
        {"another short status", [] { status_text = "255: 63,63,63"; }},
        {"that status again", [] {}},
        {"a status running past its box", [] { status_text = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"; }},
        {"a short status after it", [] { status_text = "line"; }},
        {"no status", [] { status_text = ""; }},
        {"19 characters", [] { status_text = "MMMMMMMMMMMMMMMMMMM"; }},
        {"18 characters", [] { status_text = "MMMMMMMMMMMMMMMMMM"; }},
        {"another tool", [] { current_tool = 9; }},
        {"a tool without a button", [] { current_tool = 17; }},
        {"the left colour", [] { left_colour = 200; }},
        {"the right colour", [] { right_colour = 200; }},
        {"a palette with other roles", [] { select_palette(3); }},
        {"a palette that is black", [] {
             palette_table black{};
             apply_palette(black);
         }},
        {"back to palette 1 and a new status", [] {
             select_palette(1);
             status_text = "spray: 10";
         }},
        {"a clip window", [] { set_clip_window(0, 0, 250, 190); }},
        {"the whole page again", [] { set_clip_window(0, 0, 319, 199); }},
        {"no font", [] { font_number = 2; }},
        {"the font again", [] { font_number = 1; }},
    };
    // The steps once with the kept image, then once drawing afresh each time.
    std::vector<std::array<std::uint8_t, 64000>> kept_frames;
    for (bool afresh : {false, true}) {
        SetUp();
        forget_panel_image();
        std::uint8_t fill = 0;
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(steps[i].what);
            steps[i].change();
            frame.fill(++fill);
            if (afresh) forget_panel_image();
            draw_panel();
            if (!afresh) {
                kept_frames.push_back(frame);
            } else {
                ASSERT_EQ(kept_frames[i], frame);
            }
        }
    }
}

}  // namespace
