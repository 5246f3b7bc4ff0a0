/*
 * Checks lines, rectangles, bars and circles down to single pixels. A table pairs drawing calls
 * with the full set of pixels they may set, so an extra pixel fails too; larger shapes are checked
 * by their ends, size or reach. Level and upright lines are compared with the same points set by
 * put_pixel under several clip windows. The clip window is shared by all pages, so the table's
 * test calls vdu_init first.
 */
#include <gtest/gtest.h>

#include "page_fixture.h"
#include "vdu/shapes.h"

namespace {

struct shape_case {
    const char* name;
    void (*draw)(page_handle);
    pixel_set expected;
};

// The offsets (0, 3), (1, 3) and (2, 2) mirrored all round the centre: 4 + 8 + 4 = 16 points.
pixel_set circle_r3_at_10_10() {
    pixel_set s{{10, 13}, {11, 13}, {12, 12}, {13, 11}, {13, 10}, {7, 10}, {7, 11}, {8, 12}, {9, 13},
                {7, 9},   {8, 8},   {9, 7},   {10, 7},  {11, 7},  {12, 8}, {13, 9}};
    return s;
}

// Needs x1 <= x2 and y1 <= y2, or the loops add nothing. The corners are inserted twice and the
// set keeps them once.
pixel_set rect_outline(int x1, int y1, int x2, int y2) {
    pixel_set s;
    for (int x = x1; x <= x2; ++x) s.insert({x, y1}), s.insert({x, y2});
    for (int y = y1; y <= y2; ++y) s.insert({x1, y}), s.insert({x2, y});
    return s;
}

// A half counts as a full step: from (0, 0) to (4, 1) the exact y at x = 2 is 0.5 and is drawn as
// 1, and the steep line does the same with x at y = 2. Reversed corners must give the same shape.
const shape_case shape_cases[] = {
    {"line one point", [](page_handle p) { draw_line(5, 5, 5, 5, 1, p); }, {{5, 5}}},
    {"line diagonal is y-major", [](page_handle p) { draw_line(0, 0, 3, 3, 1, p); }, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"line off the page", [](page_handle p) { draw_line(0, -1, 0, -5, 1, p); }, {}},
    {"line clipped at left", [](page_handle p) { draw_line(-2, 10, 2, 10, 1, p); }, {{0, 10}, {1, 10}, {2, 10}}},
    {"line steep", [](page_handle p) { draw_line(0, 0, 1, 4, 1, p); }, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
    {"line worked example", [](page_handle p) { draw_line(0, 0, 4, 1, 1, p); }, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
    {"rect one point", [](page_handle p) { draw_rect(10, 10, 10, 10, 1, p); }, {{10, 10}}},
    {"rect either order", [](page_handle p) { draw_rect(12, 20, 10, 10, 1, p); }, rect_outline(10, 10, 12, 20)},
    {"bar", [](page_handle p) { fill_bar(10, 10, 12, 11, 1, p); }, rectangle_pixels(10, 10, 12, 11)},
    {"bar reversed", [](page_handle p) { fill_bar(12, 11, 10, 10, 1, p); }, rectangle_pixels(10, 10, 12, 11)},
    {"bar clipped top left", [](page_handle p) { fill_bar(-5, -5, 3, 2, 1, p); }, rectangle_pixels(0, 0, 3, 2)},
    {"bar left of page", [](page_handle p) { fill_bar(-9, 0, -1, 5, 1, p); }, {}},
    {"bar below page", [](page_handle p) { fill_bar(0, 200, 5, 300, 1, p); }, {}},
    {"bar clipped bottom right", [](page_handle p) { fill_bar(300, 190, 400, 250, 1, p); }, rectangle_pixels(300, 190, 319, 199)},
    {"circle r0", [](page_handle p) { draw_circle(50, 60, 0, 1, p); }, {{50, 60}}},
    {"circle r1", [](page_handle p) { draw_circle(50, 60, 1, 1, p); }, {{50, 59}, {50, 61}, {49, 60}, {51, 60}}},
    {"circle r3", [](page_handle p) { draw_circle(10, 10, 3, 1, p); }, circle_r3_at_10_10()},
};

TEST(Shapes, PixelExactCases) {
    vdu_init();
    for (const auto& c : shape_cases) {
        scratch_page page;
        c.draw(page.page());
        EXPECT_EQ(page.pixels_not(0), c.expected) << c.name;
    }
}

TEST(Shapes, CircleAtOriginDrawsOnlyItsQuarter) {
    scratch_page page;
    draw_circle(0, 0, 20, 1, page.page());
    pixel_set set = page.pixels_not(0);
    ASSERT_FALSE(set.empty());
    EXPECT_TRUE(set.count({20, 0}) && set.count({0, 20}));
    // The bound leaves 2 pixels of slack for rounding. A point at x = -1 written unclipped would
    // wrap to column 319 of the row above and break it.
    for (auto [x, y] : set) EXPECT_LE(x * x + y * y, 22 * 22);
}

TEST(Shapes, LineHasLongPlusOnePixelsFromEndToEnd) {
    scratch_page page;
    draw_line(10, 100, 50, 134, 1, page.page());
    pixel_set set = page.pixels_not(0);
    EXPECT_EQ(set.size(), 41u);
    EXPECT_TRUE(set.count({10, 100}) && set.count({50, 134}));
}

// Level and upright lines are set a row or a column at a time, clipped once;
// they set exactly the points that put_pixel leaves of each point, in any
// direction and under any clip window.
TEST(Shapes, LevelAndUprightLinesAreClippedAsTheirPoints) {
    struct clip { int x1, y1, x2, y2; };
    // The whole page, a small window, and a window with nothing inside.
    const clip clips[] = {{0, 0, 319, 199}, {10, 20, 30, 40}, {50, 50, 40, 40}};
    // Values on and beside the edges: 9, 10, 11 and 30, 31 for the small window's columns, 199,
    // 200 and 319, 320 for the page.
    const int ends[] = {-40, -1, 0, 9, 10, 11, 25, 30, 31, 199, 200, 319, 320, 500};
    for (const clip& c : clips) {
        for (int a : ends)
            for (int b : ends)
                for (int at : {-1, 0, 15, 35, 199, 319}) {
                    // The fixed coordinate changes its meaning with the direction: 15 is within
                    // the small window's columns 10 to 30 but outside its rows 20 to 40, and 35 is
                    // the other way round.
                    for (bool level : {true, false}) {
                        SCOPED_TRACE(testing::Message() << "clip " << c.x1 << "," << c.y1 << " line " << a << ".." << b
                                                        << " at " << at << (level ? " level" : " upright"));
                        set_clip_window(std::int16_t(c.x1), std::int16_t(c.y1), std::int16_t(c.x2), std::int16_t(c.y2));
                        scratch_page drawn, pointwise;
                        const auto x1 = std::int16_t(level ? a : at), y1 = std::int16_t(level ? at : a);
                        const auto x2 = std::int16_t(level ? b : at), y2 = std::int16_t(level ? at : b);
                        draw_line(x1, y1, x2, y2, 7, drawn.page());
                        // put_pixel clips each point by itself, which makes it the reference.
                        // Going from the smaller end to the larger covers lines drawn in either
                        // direction.
                        for (int v = std::min(a, b); v <= std::max(a, b); ++v)
                            put_pixel(std::int16_t(level ? v : at), std::int16_t(level ? at : v), 7, pointwise.page());
                        ASSERT_EQ(drawn.bytes, pointwise.bytes);
                    }
                }
    }
    // The last window lets nothing through and would otherwise stay in force for later drawing.
    vdu_init();
}

}  // namespace
