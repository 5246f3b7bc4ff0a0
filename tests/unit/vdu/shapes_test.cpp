#include <gtest/gtest.h>

#include "page_fixture.h"
#include "vdu/shapes.h"

namespace {

struct shape_case {
    const char* name;
    void (*draw)(page_handle);
    pixel_set expected;
};

pixel_set circle_r3_at_10_10() {
    pixel_set s{{10, 13}, {11, 13}, {12, 12}, {13, 11}, {13, 10}, {7, 10}, {7, 11}, {8, 12}, {9, 13},
                {7, 9},   {8, 8},   {9, 7},   {10, 7},  {11, 7},  {12, 8}, {13, 9}};
    return s;
}

pixel_set rect_outline(int x1, int y1, int x2, int y2) {
    pixel_set s;
    for (int x = x1; x <= x2; ++x) s.insert({x, y1}), s.insert({x, y2});
    for (int y = y1; y <= y2; ++y) s.insert({x1, y}), s.insert({x2, y});
    return s;
}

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
    for (auto [x, y] : set) EXPECT_LE(x * x + y * y, 22 * 22);
}

TEST(Shapes, LineHasLongPlusOnePixelsFromEndToEnd) {
    scratch_page page;
    draw_line(10, 100, 50, 134, 1, page.page());
    pixel_set set = page.pixels_not(0);
    EXPECT_EQ(set.size(), 41u);
    EXPECT_TRUE(set.count({10, 100}) && set.count({50, 134}));
}

}  // namespace
