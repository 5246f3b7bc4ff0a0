#include "tool_machine.h"

#include <cstring>

#include "tools/tool_dispatch.h"

namespace {

class Clipboard : public ToolMachine {
protected:
    // A drag with the copier from (x1, y1) to (x2, y2).
    void copy(int x1, int y1, int x2, int y2, const std::string& extra = "") {
        current_tool = 8;
        click("mouse " + std::to_string(x1) + " " + std::to_string(y1) + "\npress left\nwait 2\nmouse " +
              std::to_string(x2) + " " + std::to_string(y2) + "\nwait 2\n" + extra + "release\n");
    }
    // A paster stroke released at (x, y).
    void paste(int x, int y) {
        current_tool = 9;
        click("mouse 5 5\npress left\nwait 2\nmouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\nrelease\n");
    }
    // A clipboard picture of w columns and h rows, its pixels numbered from 1, with some of colour 0.
    void set_clipboard(int w, int h) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) clipboard.bytes[x + 320 * y] = static_cast<std::uint8_t>((x + y) % 4 ? 1 + (x + 3 * y) % 200 : 0);
        clipboard_width = static_cast<std::int16_t>(w);
        clipboard_last_row = static_cast<std::int16_t>(h - 1);
    }
    // The picture expected after pasting the clipboard's w x h at (x, y) over `base`.
    std::vector<std::uint8_t> pasted(const std::vector<std::uint8_t>& base, int x, int y, int w, int h, bool opaque) {
        std::vector<std::uint8_t> p = base;
        for (int j = 0; j < h; ++j)
            for (int k = 0; k < w; ++k) {
                std::uint8_t c = clipboard.at(k, j);
                if (opaque || c != transparent_colour) p[(x + k) + 320 * (y + j)] = c;
            }
        return p;
    }
};

TEST_F(Clipboard, CopierTakesTheRectangleAndNeverCommits) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    copy(30, 40, 32, 44);
    EXPECT_EQ(clipboard_width, 3);
    EXPECT_EQ(clipboard_last_row, 4);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(clipboard.at(x, y), canvas.at(30 + x, 40 + y)) << x << "," << y;
    EXPECT_EQ(canvas.bytes, before);
    // The selection frame was shown in the last frame.
    EXPECT_EQ(headless_display()[30 + 320 * 40], ui_white);
}

TEST_F(Clipboard, CopierGrowsOnlyDownAndRight) {
    fill_pattern(canvas);
    compose();
    copy(10, 10, 5, 5);
    EXPECT_EQ(clipboard_width, 1);
    EXPECT_EQ(clipboard_last_row, 0);
    EXPECT_EQ(clipboard.at(0, 0), canvas.at(10, 10));
    // A single row is never pasted.
    const std::vector<std::uint8_t> before = canvas.bytes;
    paste(50, 50);
    EXPECT_EQ(canvas.bytes, before);
}

TEST_F(Clipboard, WholeDrawingAreaPastesIntoColumns0To318) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> original = canvas.bytes;
    copy(0, 0, 319, 180);   // the row is clamped to 134
    EXPECT_EQ(clipboard_width, 320);
    EXPECT_EQ(clipboard_last_row, 134);
    canvas.bytes.assign(page_bytes, 0);
    compose();
    paster_transparent = false;
    paste(0, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t want = (y <= 134 && x <= 318) ? original[x + 320 * y] : 0;
            ASSERT_EQ(canvas.at(x, y), want) << x << "," << y;
        }
}

TEST_F(Clipboard, CancelledCopyKeepsTheClipboard) {
    fill_pattern(canvas);
    compose();
    set_clipboard(7, 3);
    const std::vector<std::uint8_t> clip = clipboard.bytes, before = canvas.bytes;
    copy(20, 20, 60, 60, "press both\nwait 2\n");
    EXPECT_EQ(clipboard.bytes, clip);
    EXPECT_EQ(clipboard_width, 7);
    EXPECT_EQ(clipboard_last_row, 2);
    EXPECT_EQ(canvas.bytes, before);
}

TEST_F(Clipboard, PasteIsMovedUpAndCutOnTheRight) {
    set_clipboard(10, 10);
    paster_transparent = false;
    paste(315, 130);
    EXPECT_EQ(canvas.bytes, pasted(std::vector<std::uint8_t>(page_bytes, 0), 315, 125, 4, 10, true));
}

TEST_F(Clipboard, TransparentAndOpaque) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> base = canvas.bytes;
    set_clipboard(20, 12);
    for (bool opaque : {false, true}) {
        canvas.bytes = base;
        compose();
        paster_transparent = !opaque;
        paste(40, 30);
        EXPECT_EQ(canvas.bytes, pasted(base, 40, 30, 20, 12, opaque)) << opaque;
    }
    transparent_colour = 1;
    paster_transparent = true;
    canvas.bytes = base;
    compose();
    paste(40, 30);
    EXPECT_EQ(canvas.bytes, pasted(base, 40, 30, 20, 12, false));
}

TEST_F(Clipboard, TallerThanTheDrawingAreaOnlyWithThePanelHidden) {
    set_clipboard(30, 150);
    paster_transparent = false;
    paste(10, 10);
    EXPECT_TRUE(canvas.pixels_not(0).empty());
    hide_panel();
    paste(10, 100);
    // Moved up to end on row 199: rows 50..199.
    const std::vector<std::uint8_t> want = pasted(std::vector<std::uint8_t>(page_bytes, 0), 10, 50, 30, 150, true);
    for (int i = 0; i < page_bytes; ++i) ASSERT_EQ(canvas.bytes[i], want[i]) << i % 320 << "," << i / 320;
}

TEST_F(Clipboard, EmptyClipboardReturnsAtOnce) {
    current_tool = 9;
    load("mouse 10 10\npress left\n");
    handle_canvas_mouse();   // returns with the button still held
    EXPECT_TRUE(canvas.pixels_not(0).empty());
}

// Extents that no copier leaves and a damaged clipboard file might: the paste
// reads nothing outside clipboard_page and writes nothing outside frame_page
// (the sanitizer build checks the bounds of the five separate pages).
TEST_F(Clipboard, UnsoundExtentsStayInsideThePages) {
    struct extent_case {
        const char* name;
        int width, last_row;
        bool panel;
        int x, y;
        int rows_changed_from, rows_changed_to;   // -1: none
    };
    const extent_case cases[] = {
        {"negative width", -5, 20, true, 10, 10, -1, -1},
        {"negative last row", 20, -3, true, 10, 10, -1, -1},
        {"wider than the page", 400, 10, true, 0, 10, 10, 20},
        {"taller than the page", 30, 250, false, 5, 5, 0, 148},   // clipboard rows 51..199 on rows 0..148
        {"huge", 32767, 32767, false, 0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        canvas.bytes.assign(page_bytes, 0);
        panel_visible = c.panel;
        compose();
        for (auto& b : clipboard.bytes) b = 3;
        clipboard_width = static_cast<std::int16_t>(c.width);
        clipboard_last_row = static_cast<std::int16_t>(c.last_row);
        paster_transparent = false;
        paste(c.x, c.y);
        int first = -1, last = -1;
        for (auto [x, y] : canvas.pixels_not(0)) {
            if (first < 0 || y < first) first = y;
            last = std::max(last, y);
            EXPECT_LE(x, 318) << c.name;
        }
        EXPECT_EQ(first, c.rows_changed_from) << c.name;
        EXPECT_EQ(last, c.rows_changed_to) << c.name;
    }
}

}  // namespace
