#include <gtest/gtest.h>

#include <vector>

#include "dialogs/modal_boxes.h"
#include "platform/headless/headless_control.h"
#include "vdu/palette.h"
#include "vdu/pages.h"

namespace {

class ModalBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        vdu_init();
        frame_page = pages.data();
        stage_page = frame_page + page_bytes;
        backdrop_page = stage_page + page_bytes;
        select_palette(1);
        // A recognisable background, so the box can be told from it.
        for (int i = 0; i < page_bytes; ++i) stage_page[i] = 200;
    }
    void TearDown() override { frame_page = stage_page = backdrop_page = nullptr; }

    std::vector<std::uint8_t> pages = std::vector<std::uint8_t>(3 * page_bytes);
};

void push_text(const char* text) {
    for (const char* c = text; *c; ++c) headless_push_key(static_cast<std::uint8_t>(*c));
}

TEST_F(ModalBoxesTest, ConfirmAnswersByKey) {
    headless_push_key(13);
    EXPECT_TRUE(confirm_box("sure to quit:"));
    headless_push_keys({'y', 0, 59, 27});
    EXPECT_FALSE(confirm_box("sure to quit:"));
    EXPECT_EQ(headless_keys_waiting(), 0u);
}

TEST_F(ModalBoxesTest, BoxLeavesTheBackgroundOnScreenAndStageUnchanged) {
    std::vector<std::uint8_t> stage_before(stage_page, stage_page + page_bytes);
    headless_push_key(13);
    message_box("press f1 to view help.");
    EXPECT_EQ(std::vector<std::uint8_t>(stage_page, stage_page + page_bytes), stage_before);
    EXPECT_EQ(std::vector<std::uint8_t>(headless_display(), headless_display() + page_bytes), stage_before);
}

TEST_F(ModalBoxesTest, InputEditsAndKeepsTheTextOnCancel) {
    short_text answer;
    headless_push_keys({8, 8});   // the second Backspace finds the text empty
    push_text("ab");
    headless_push_key(27);
    EXPECT_FALSE(input_box("new size:", "1", answer));
    EXPECT_EQ(answer, "ab");
}

TEST_F(ModalBoxesTest, InputStoresEveryCodeAndStopsAt31) {
    short_text answer;
    headless_push_keys({9, 0, 72});   // Tab, then Up as 0 and its scan code
    for (int i = 0; i < 40; ++i) headless_push_key('x');
    headless_push_key(13);
    EXPECT_TRUE(input_box("name:", "", answer));
    ASSERT_EQ(answer.length(), 31u);
    EXPECT_EQ(answer[0], 9);
    EXPECT_EQ(answer[1], 0);
    EXPECT_EQ(answer[2], 72);
    EXPECT_EQ(answer[30], 'x');
}

}  // namespace
