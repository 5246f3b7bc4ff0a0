// The mouse queries: each a fresh reading of the driver, and the cursor drawn
// at the pointer's column (the driver's x halved).
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_control.h"
#include "services/mouse.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override { headless_reset(); }
    void TearDown() override {
        // frame_page may still point into a page vector local to the test body, which is gone by
        // now.
        frame_page = nullptr;
        headless_reset();
    }
};

TEST_F(MouseTest, ButtonsAsTheDriverReportsThem) {
    struct button_case {
        std::int16_t mask;
        bool down;
    };
    // Any nonzero mask counts as down, 4 included, so mouse_down may not test just the two lowest
    // bits.
    const button_case cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}};
    for (const button_case& c : cases) {
        headless_set_buttons(c.mask);
        EXPECT_EQ(mouse_buttons(), c.mask);
        EXPECT_EQ(mouse_down(), c.down) << c.mask;
    }
}

TEST_F(MouseTest, PositionIsReadAfreshEachTime) {
    headless_set_mouse(639, 199);
    EXPECT_EQ(mouse_x(), 639);
    EXPECT_EQ(mouse_y(), 199);
    // A second, different position shows that neither coordinate is remembered from the first
    // call.
    headless_set_mouse(0, 0);
    EXPECT_EQ(mouse_x(), 0);
    EXPECT_EQ(mouse_y(), 0);
}

TEST_F(MouseTest, DriverPresenceIsTheResetAnswer) {
    EXPECT_TRUE(mouse_present());
    headless_set_no_mouse(true);
    EXPECT_FALSE(mouse_present());
}

TEST_F(MouseTest, CursorIsDrawnAtTheHalvedColumnInUiFace) {
    vdu_init();
    select_palette(1);
    set_cursor_shape(2);
    struct cursor_case {
        std::int16_t driver_x, y;
        int column;
    };
    // Halving drops the odd half: 639 and 638 both give column 319, 1 gives 0 and 321 gives 160.
    // The row is not halved.
    const cursor_case cases[] = {{639, 10, 319}, {638, 10, 319}, {1, 20, 0}, {321, 199, 160}};
    for (const cursor_case& c : cases) {
        // A new zeroed page for each case, so the previous cursor cannot be mistaken for this one.
        std::vector<std::uint8_t> page(page_bytes, 0);
        frame_page = page.data();
        headless_set_mouse(c.driver_x, c.y);
        draw_mouse_cursor();
        // The whole page is compared, so shape 2 must set exactly one pixel; for 639, 10 that is
        // index 319 + page_width * 10.
        for (int i = 0; i < page_bytes; ++i) {
            EXPECT_EQ(page[i], i == c.column + page_width * c.y ? ui_face : 0) << c.driver_x << ": " << i;
        }
    }
    vdu_init();
}

}  // namespace
