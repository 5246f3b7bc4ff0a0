#include <gtest/gtest.h>

#include "panel/boxes.h"
#include "panel/map.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

namespace {

map_rect entry(int n) {
    map_rect r{};
    map_rect_of(n, r);
    return r;
}

bool inside(int n, int x, int y) {
    map_rect r = entry(n);
    return point_in_rect(r.x1, r.y1, r.x2, r.y2, std::int16_t(x), std::int16_t(y));
}

TEST(Map, CountAndEntries) {
    EXPECT_EQ(map_count_word(), 293);
    struct rect_case {
        int n, x1, y1, x2, y2;
    };
    const rect_case cases[] = {
        {1, 7, 155, 11, 159},     {32, 162, 155, 166, 159}, {33, 7, 160, 11, 164}, {256, 162, 190, 166, 194},
        {257, 7, 139, 19, 150},   {278, 301, 139, 313, 150}, {279, 170, 155, 183, 166}, {286, 287, 155, 313, 166},
        {291, 203, 182, 313, 192}, {292, 6, 154, 167, 195}, {293, 0, 136, 319, 199},
    };
    for (const auto& c : cases) {
        map_rect r = entry(c.n);
        EXPECT_EQ((std::array<int, 4>{r.x1, r.y1, r.x2, r.y2}), (std::array<int, 4>{c.x1, c.y1, c.x2, c.y2}))
            << "entry " << c.n;
    }
}

TEST(Map, EdgesAreInside) {
    EXPECT_TRUE(inside(257, 7, 139));
    EXPECT_TRUE(inside(257, 19, 150));
    EXPECT_FALSE(inside(257, 20, 139));
    EXPECT_FALSE(inside(257, 7, 151));
    EXPECT_TRUE(inside(256, 166, 194));
    for (int n = 1; n <= 256; ++n) EXPECT_FALSE(inside(n, 167, 194)) << n;
    EXPECT_TRUE(inside(292, 167, 194));
    EXPECT_TRUE(inside(293, 167, 194));
}

class BoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vdu_init();
        frame_page = frame.data();
        select_palette(1);
    }
    void TearDown() override { frame_page = nullptr; }
    std::uint8_t at(int x, int y) const { return frame[x + 320 * y]; }
    std::array<std::uint8_t, 64000> frame{};
};

TEST_F(BoxesTest, SunkenButtonSwapsTheEdges) {
    map_rect r{20, 20, 40, 30};
    draw_button_box(r, ui_light_gray, true);
    EXPECT_EQ(at(25, 20), ui_dark_gray);   // top
    EXPECT_EQ(at(20, 25), ui_dark_gray);   // left
    EXPECT_EQ(at(25, 30), ui_face);        // bottom
    EXPECT_EQ(at(40, 25), ui_face);        // right
    EXPECT_EQ(at(20, 30), ui_light_gray);
    EXPECT_EQ(at(40, 20), ui_light_gray);
    EXPECT_EQ(at(19, 19), ui_black);       // outline one pixel outside
    EXPECT_EQ(at(41, 31), ui_black);
}

TEST_F(BoxesTest, OneCharacterCaptionPlacement) {
    // Caption x = (287 + 313) / 2 + 1 - 3 = 298; "i" has ink in its middle column only.
    draw_caption_box(map_rect{287, 155, 313, 166}, "i", ui_light_gray);
    int first_ink = -1;
    for (int x = 287; x <= 313 && first_ink < 0; ++x)
        if (at(x, (155 + 166) / 2 - 2) == ui_white) first_ink = x;
    EXPECT_EQ(first_ink, 298 + 1);
}

TEST_F(BoxesTest, BevelHasNoOutline) {
    frame.fill(99);
    draw_bevel(map_rect{20, 20, 40, 30}, ui_black, true);
    EXPECT_EQ(at(19, 19), 99);
    EXPECT_EQ(at(25, 25), ui_black);
}

}  // namespace
