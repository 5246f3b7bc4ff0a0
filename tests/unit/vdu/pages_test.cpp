/*
 * Checks clipping, clearing and copying of whole pages, and the way out of graphics mode. Drawing
 * is judged by the pixels left on a scratch page, the mode by what the headless platform reports.
 * The clip window and the video mode do not belong to a page, so vdu_init runs before and after
 * each test. A leave_graphics that fails ends the process, so it runs as a death test in a child.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "page_fixture.h"
#include "platform/headless/headless_control.h"

namespace {

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override { vdu_init(); }
    void TearDown() override { vdu_init(); }
    scratch_page p;
};

TEST_F(PagesTest, PutPixelClipsToThePage) {
    struct point_case {
        int x, y;
        bool written;
    };
    const point_case cases[] = {{0, 0, true}, {319, 199, true}, {-1, 0, false},
                                {320, 0, false}, {0, -1, false}, {0, 200, false}};
    for (const auto& c : cases) {
        scratch_page page;
        // Were x not clipped, (320, 0) would land at index 320, which is the pixel (0, 1), and
        // show up in the set.
        put_pixel(std::int16_t(c.x), std::int16_t(c.y), 9, page.page());
        pixel_set expected;
        if (c.written) expected.insert({c.x, c.y});
        EXPECT_EQ(page.pixels_not(0), expected) << c.x << "," << c.y;
    }
}

TEST_F(PagesTest, ClipWindowIsInclusive) {
    set_clip_window(10, 10, 20, 20);
    for (auto [x, y] : {std::pair{10, 10}, {20, 20}, {9, 10}, {21, 20}}) put_pixel(std::int16_t(x), std::int16_t(y), 3, p.page());
    EXPECT_EQ(p.pixels_not(0), (pixel_set{{10, 10}, {20, 20}}));
}

TEST_F(PagesTest, ClearAndCopyCoverTheWholePage) {
    clear_page(7, p.page());
    EXPECT_TRUE(p.pixels_not(7).empty());
    scratch_page q;
    p.bytes[12345] = 1;
    copy_page(p.page(), q.page());
    EXPECT_EQ(p.bytes, q.bytes);
    // The pages would also be equal after a copy the other way, but then this pixel, (185, 38),
    // would be 0.
    EXPECT_EQ(p.at(12345 % 320, 12345 / 320), 1);
}

// The death test sees only standard error: the child sends its standard
// output there too, and tells at exit which video mode it was left in.
void leave_graphics_telling_the_mode() {
    // Flushed first, or text still waiting in the buffer would come out among the output that the
    // test matches.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    std::atexit([] { std::fprintf(stderr, "mode %d\n", headless_video_mode()); });
    leave_graphics();
}

constexpr const char* vdu_error_line = "^vdu_error: graphics not initialized\\.\nmode 3\n$";

TEST_F(PagesTest, LeaveGraphicsWithoutEnteringFails) {
    set_video_mode(0x13);   // the mode alone does not make the layer active
    EXPECT_EXIT(leave_graphics_telling_the_mode(), ::testing::ExitedWithCode(1), vdu_error_line);
}

TEST_F(PagesTest, SecondLeaveGraphicsFails) {
    enter_graphics();
    EXPECT_EQ(headless_video_mode(), 0x13);
    leave_graphics();
    EXPECT_FALSE(graphics_active);
    EXPECT_EQ(headless_video_mode(), 3);
    // The first leave already gave mode 3. With 0x13 set again, "mode 3" from the child shows that
    // the failing call itself restores it.
    set_video_mode(0x13);
    EXPECT_EXIT(leave_graphics_telling_the_mode(), ::testing::ExitedWithCode(1), vdu_error_line);
}

}  // namespace
