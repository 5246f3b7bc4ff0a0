/*
 * Checks the cursor and text drawing down to single pixels. Tests draw on zeroed scratch pages and
 * compare the set of changed pixels, or chosen ones, with lists written out by hand or built from
 * the glyph pictures. Where whole sets are compared, a stray pixel fails as surely as a missing
 * one. The cursor's shape and xor mode are set by calls that take no page, and vdu_init runs
 * before each cursor or text test.
 */
#include <gtest/gtest.h>

#include "page_fixture.h"
#include "vdu/cursor.h"
#include "vdu/text.h"

namespace {

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override { vdu_init(); }
    scratch_page p;
};

TEST_F(CursorTest, ArrowAtTheOrigin) {
    draw_cursor(0, 0, 5, p.page());
    pixel_set expected{{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3},
                       {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {1, 5}, {2, 5}, {3, 5}};
    EXPECT_EQ(p.pixels_not(0), expected);
}

// Only the offsets (0, 0), (0, 1) and (1, 1) of the arrow fit here: its next row would be 200,
// below the page.
TEST_F(CursorTest, ArrowClippedAtTheCorner) {
    draw_cursor(318, 198, 5, p.page());
    EXPECT_EQ(p.pixels_not(0), (pixel_set{{318, 198}, {318, 199}, {319, 199}}));
}

TEST_F(CursorTest, XorUsesPaletteIndexes) {
    set_cursor_xor(true);
    clear_page(0x35, p.page());
    // Pixel (1, 1) lies under the arrow and holds the cursor colour itself, so the xor gives 0x0F
    // ^ 0x0F = 0. At the tip it gives 0x35 ^ 0x0F = 0x3A, and (4, 0) is outside the arrow.
    p.bytes[1 + 320] = 0x0F;
    draw_cursor(0, 0, 0x0F, p.page());
    EXPECT_EQ(p.at(0, 0), 0x35 ^ 0x0F);
    EXPECT_EQ(p.at(1, 1), 0);
    EXPECT_EQ(p.at(4, 0), 0x35);
}

TEST_F(CursorTest, DotChangesOnePixel) {
    set_cursor_shape(2);
    draw_cursor(100, 50, 5, p.page());
    EXPECT_EQ(p.pixels_not(0), (pixel_set{{100, 50}}));
}

const char* const glyph_a[5] = {".###.", "#...#", "#####", "#...#", "#...#"};
const char* const glyph_b[5] = {"####.", "#...#", "####.", "#...#", "####."};

pixel_set glyph_pixels(const char* const rows[5], int x, int y) {
    pixel_set s;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[r][c] == '#') s.insert({x + c, y + r});
    return s;
}

TEST_F(CursorTest, TextCases) {
    scratch_page a;
    draw_text("A", 0, 0, 1, a.page());
    EXPECT_EQ(a.pixels_not(0), glyph_pixels(glyph_a, 0, 0));
    EXPECT_EQ(a.pixels_not(0).size(), 14u);

    scratch_page lower;
    draw_text("ab", 10, 10, 1, lower.page());
    pixel_set expected = glyph_pixels(glyph_a, 10, 10);
    // Glyphs are 6 pixels apart, five columns and a blank one, so the b starts at 10 + 6 = 16.
    // Small letters take the shapes of the capitals.
    expected.merge(glyph_pixels(glyph_b, 16, 10));
    EXPECT_EQ(lower.pixels_not(0), expected);

    scratch_page spaced;
    draw_text("A A", 0, 0, 1, spaced.page());
    // The space takes columns 6 to 11, so the second A starts at 12.
    for (auto [x, y] : spaced.pixels_not(0)) EXPECT_TRUE(x < 6 || x > 11);

    scratch_page empty;
    draw_text("", 0, 0, 1, empty.page());
    EXPECT_TRUE(empty.pixels_not(0).empty());

    scratch_page bottom;
    draw_text("A", 0, 197, 1, bottom.page());
    for (auto [x, y] : bottom.pixels_not(0)) EXPECT_LE(y, 199);
    EXPECT_EQ(bottom.pixels_not(0).size(), 10u);   // rows 0..2 of the glyph: 3 + 2 + 5 cells
}

TEST_F(CursorTest, LongTextIsCutAtTheEdge) {
    short_text t;
    for (int i = 0; i < 255; ++i) t.push_back('H');
    draw_text(t, 0, 0, 1, p.page());
    int last = 0;
    for (auto [x, y] : p.pixels_not(0)) last = std::max(last, x);
    EXPECT_EQ(last, 319);
    // The 54th glyph starts at 318: only its first two columns reach the page.
    EXPECT_EQ(p.at(318, 2), 1);
    EXPECT_EQ(p.at(319, 2), 1);   // H's middle row is full
    EXPECT_EQ(p.at(319, 0), 0);
    EXPECT_EQ(text_char_width(1), 5);
    EXPECT_EQ(text_char_height(1), 5);
    EXPECT_EQ(text_char_width(2), 0);
}

}  // namespace
