#include "tool_machine.h"

#include <cmath>

#include "platform/platform.h"
#include "tools/spray.h"

namespace {

class Spray : public ToolMachine {
protected:
    void SetUp() override {
        ToolMachine::SetUp();
        current_tool = 7;
    }
    void hold(int x, int y, int frames) {
        click("mouse " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait " + std::to_string(frames) +
              "\nrelease\n");
    }
    // The offsets of the dots from (x, y), as absolute values.
    pixel_set offsets(int x, int y) const {
        pixel_set set;
        for (auto [px, py] : canvas.pixels_not(0)) set.insert({std::abs(px - x), std::abs(py - y)});
        return set;
    }
};

TEST(SprayMaths, DegreesUsePiAs3142) {
    EXPECT_DOUBLE_EQ(degrees_to_radians(180), 3.142);
    EXPECT_NEAR(degrees_to_radians(1), 0.0174555, 1e-7);
    EXPECT_DOUBLE_EQ(degrees_to_radians(0), 0.0);
}

TEST_F(Spray, SizeZeroDrawsNothing) {
    spray_size = 0;
    hold(50, 50, 200);
    EXPECT_TRUE(canvas.pixels_not(0).empty());
}

TEST_F(Spray, SizeOneDrawsUnderTheMouse) {
    spray_size = 1;
    hold(50, 50, 20);
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{50, 50}}));
}

TEST_F(Spray, SizeTenCoversTheSampledQuarterCircle) {
    hold(100, 60, 4000);
    // 86 of the 100 offsets pass the test at whole degrees; these 14 never do.
    const pixel_set rejected{{5, 9}, {6, 8}, {6, 9}, {7, 8}, {7, 9}, {8, 6}, {8, 7},
                             {8, 8}, {8, 9}, {9, 5}, {9, 6}, {9, 7}, {9, 8}, {9, 9}};
    pixel_set expected = rectangle_pixels(0, 0, 9, 9);
    for (auto q : rejected) expected.erase(q);
    EXPECT_EQ(offsets(100, 60), expected);
    // All four quadrants are used.
    for (auto [x, y] : pixel_set{{95, 55}, {105, 55}, {95, 65}, {105, 65}}) EXPECT_EQ(canvas.at(x, y), 15) << x << "," << y;
}

TEST_F(Spray, NoDotBelowTheDrawingArea) {
    const std::vector<std::uint8_t> panel_rows(stage.bytes.begin() + 135 * 320, stage.bytes.end());
    hold(100, 130, 3000);
    EXPECT_EQ(std::vector<std::uint8_t>(stage.bytes.begin() + 135 * 320, stage.bytes.end()), panel_rows);
    int lowest = 0;
    for (auto [x, y] : canvas.pixels_not(0)) lowest = std::max(lowest, y);
    EXPECT_EQ(lowest, 134);
}

TEST_F(Spray, DotsOffThePageAreDropped) {
    hold(0, 50, 2000);
    for (auto [x, y] : canvas.pixels_not(0)) {
        EXPECT_LE(x, 9) << x << "," << y;
        EXPECT_GE(y, 41);
        EXPECT_LE(y, 59);
    }
    EXPECT_FALSE(canvas.pixels_not(0).empty());
}

TEST_F(Spray, FollowsTheMouseNotTheAnchor) {
    click("mouse 50 50\npress left\nwait 500\nmouse 200 100\nwait 500\nrelease\n");
    int near_anchor = 0, near_mouse = 0;
    for (auto [x, y] : canvas.pixels_not(0)) {
        if (std::abs(x - 50) <= 9 && std::abs(y - 50) <= 9) ++near_anchor;
        else if (std::abs(x - 200) <= 9 && std::abs(y - 100) <= 9) ++near_mouse;
        else ADD_FAILURE() << "stray dot " << x << "," << y;
    }
    EXPECT_GT(near_anchor, 50);
    EXPECT_GT(near_mouse, 50);
}

TEST_F(Spray, SameSeedSameDots) {
    hold(100, 60, 300);
    const std::vector<std::uint8_t> first = canvas.bytes;
    canvas.bytes.assign(page_bytes, 0);
    compose();
    headless_reset();
    enter_graphics();
    select_palette(1);
    hold(100, 60, 300);
    EXPECT_EQ(canvas.bytes, first);
}

// The order of the random numbers, pass by pass: rx, ry, then for each angle
// that passes the test a sign for y and, only when that row is inside the
// drawing area, a sign for x. On the last row of the drawing area a positive
// y sign is refused, so the scan draws further y signs at later angles.
TEST_F(Spray, RandomNumbersInTheirOrder) {
    const int s = 10, cx = 100, cy = 134;
    // The stroke seeds the generator from the clock when it starts, as here: no frame passes before it.
    seed_random();
    pixel_set after_pass[400];
    pixel_set dots;
    for (auto& set : after_pass) {
        const int rx = random_below(s);
        const int ry = random_below(s);
        for (int theta = 0; theta <= 90; ++theta) {
            const double t = theta * 3.142 / 180;
            if (!(rx < s * std::cos(t) && ry < s * std::sin(t))) continue;
            const int sy = random_below(2) == 1 ? -ry : ry;
            if (cy + sy > 134) continue;
            const int sx = random_below(2) == 1 ? -rx : rx;
            dots.insert({cx + sx, cy + sy});
            break;
        }
        set = dots;
    }
    const std::uint64_t start = headless_frame_count();
    hold(cx, cy, 300);
    const std::uint64_t passes = headless_frame_count() - start;   // one frame shown a pass
    ASSERT_GE(passes, 300u);
    ASSERT_LE(passes, 400u);
    EXPECT_EQ(canvas.pixels_not(0), after_pass[passes - 1]);
}

TEST_F(Spray, CancelLeavesThePictureAlone) {
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    click("mouse 100 60\npress left\nwait 100\npress both\nwait 20\npress right\nwait 100\nrelease\n");
    EXPECT_EQ(canvas.bytes, before);
}

}  // namespace
