/*
 * Fills a scratch canvas, runs blur_canvas on it through the shared canvas_page pointer and
 * compares pixels with values worked out by hand. Inner pixels become a quarter of the sum of
 * their four neighbours, rounded down. The work is done in place from the top left, so the upper
 * and left neighbours are already blurred when they are read.
 */
#include <gtest/gtest.h>

#include "tools/blur.h"
#include "unit/vdu/page_fixture.h"

namespace {

class Blur : public ::testing::Test {
protected:
    void SetUp() override { canvas_page = canvas.page(); }
    void TearDown() override { canvas_page = nullptr; }
    scratch_page canvas;
};

TEST_F(Blur, OneColourStaysTheSame) {
    canvas.bytes.assign(page_bytes, 201);
    blur_canvas();
    EXPECT_TRUE(canvas.pixels_not(201).empty());
}

TEST_F(Blur, SinglePixelSmearsRightAndDown) {
    canvas.bytes[10 + 320 * 10] = 100;
    blur_canvas();
    struct value {
        int x, y, v;
    };
    // (10, 9) takes 100 div 4 = 25 from below, (11, 9) then 25 div 4 = 6, and (10, 10) gets (25 +
    // 25) div 4 = 12.
    const value expected[] = {
        {10, 9, 25}, {11, 9, 6},  {12, 9, 1},  {9, 10, 25}, {10, 10, 12}, {11, 10, 4},
        {12, 10, 1}, {9, 11, 6},  {10, 11, 4}, {11, 11, 2}, {9, 12, 1},   {10, 12, 1},
    };
    pixel_set where;
    for (auto e : expected) {
        EXPECT_EQ(canvas.at(e.x, e.y), e.v) << e.x << "," << e.y;
        where.insert({e.x, e.y});
    }
    EXPECT_EQ(canvas.pixels_not(0), where);
}

TEST_F(Blur, BorderIsNeverChanged) {
    canvas.bytes[0] = 255;
    for (int x = 0; x < 320; ++x) canvas.bytes[x + 320 * 199] = 90;   // the bottom row
    blur_canvas();
    EXPECT_EQ(canvas.at(0, 0), 255);
    EXPECT_EQ(canvas.at(1, 0), 0);
    EXPECT_EQ(canvas.at(0, 1), 0);
    // Row 199 itself stays; row 198 takes from it and from its blurred left neighbour.
    EXPECT_EQ(canvas.at(5, 199), 90);
    // 90 div 4 = 22, then (90 + 22) div 4 = 28.
    EXPECT_EQ(canvas.at(1, 198), 22);
    EXPECT_EQ(canvas.at(2, 198), 28);
    EXPECT_EQ(canvas.at(0, 198), 0);
}

TEST_F(Blur, SumIsWiderThanAByte) {
    canvas.bytes.assign(page_bytes, 255);
    canvas.bytes[50 + 320 * 50] = 0;
    blur_canvas();
    // The upper and left neighbours were blurred to 191 first:
    // (255 + 191 + 255 + 191) div 4 = 223; a byte-wide sum would give 31.
    EXPECT_EQ(canvas.at(50, 49), 191);
    EXPECT_EQ(canvas.at(49, 50), 191);
    EXPECT_EQ(canvas.at(50, 50), 223);
}

}  // namespace
