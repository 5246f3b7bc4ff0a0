#include <string>
#include <vector>

#include "box_fixture.h"
#include "dialogs/modal_boxes.h"
#include "services/mouse.h"

namespace {

using ModalBoxesTest = BoxTest;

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

enum class box { confirm, message, input };

short_text repeated(char c, int n) {
    short_text t;
    for (int i = 0; i < n; ++i) t.push_back(static_cast<std::uint8_t>(c));
    return t;
}

// Opens the box with a button already held at (x, y). A control hit there acts
// in the first pass and the box then waits for the release at frame 2; a hit
// on the body or outside it leaves the box open until the Esc at frame 5.
TEST_F(ModalBoxesTest, ControlsActAtThePressOfAnyButton) {
    struct press_case {
        box kind;
        int text_length;
        int x, y;
        std::int16_t buttons;
        bool acts, result;
    };
    const press_case cases[] = {
        // 200-pixel question at x1 = 60, y1 = 55: ok 80..150, cancel 170..240, rows 88..98.
        {box::confirm, 17, 80, 88, 1, true, true},
        {box::confirm, 17, 150, 98, 2, true, true},
        {box::confirm, 17, 79, 88, 1, false, false},
        {box::confirm, 17, 151, 98, 1, false, false},
        {box::confirm, 17, 80, 87, 1, false, false},
        {box::confirm, 17, 80, 99, 1, false, false},
        {box::confirm, 17, 170, 88, 4, true, false},
        {box::confirm, 17, 240, 98, 1, true, false},
        {box::confirm, 17, 241, 98, 1, false, false},
        {box::confirm, 33, 80, 88, 1, true, true},
        // 34 characters: 214 pixels at x1 = 53, ok 73..143, cancel 177..247.
        {box::confirm, 34, 73, 88, 1, true, true},
        {box::confirm, 34, 72, 88, 1, false, false},
        {box::confirm, 34, 247, 98, 1, true, false},
        {box::confirm, 34, 248, 98, 1, false, false},
        // The notice's ok is centred, 130..190, whatever the width.
        {box::message, 22, 130, 88, 1, true, false},
        {box::message, 22, 190, 98, 3, true, false},
        {box::message, 22, 129, 88, 1, false, false},
        {box::message, 22, 191, 98, 1, false, false},
        {box::message, 60, 130, 88, 1, true, false},
        // The prompt never widens the input box: x1 = 60, y1 = 30, ok 90..150,
        // cancel 170..230, rows 63..73; the edit field is no control.
        {box::input, 9, 90, 63, 1, true, true},
        {box::input, 9, 89, 63, 1, false, false},
        {box::input, 9, 230, 73, 1, true, false},
        {box::input, 9, 231, 73, 1, false, false},
        {box::input, 9, 100, 55, 1, false, false},
        {box::input, 40, 90, 63, 1, true, true},
        {box::input, 40, 230, 73, 1, true, false},
    };
    for (const press_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " length " << c.text_length << " at " << c.x
                                        << "," << c.y);
        headless_reset();
        run_script("wait 2\nrelease\nwait 3\nkey esc\n");
        headless_set_mouse(static_cast<std::int16_t>(2 * c.x), static_cast<std::int16_t>(c.y));
        headless_set_buttons(c.buttons);
        const short_text text = repeated('h', c.text_length);
        short_text answer;
        bool result = false;
        switch (c.kind) {
            case box::confirm: result = confirm_box(text); break;
            case box::message: message_box(text); break;
            case box::input: result = input_box(text, "", answer); break;
        }
        EXPECT_EQ(headless_frame_count(), c.acts ? 3u : 6u);
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(mouse_down()) << "the box returns only once the button is released";
    }
}

TEST_F(ModalBoxesTest, QuestionTextIsCentredInBlack) {
    run_script("wait 1\nshot " + path("box.raw") + "\nkey enter\n");
    headless_set_mouse(0, 199);
    ASSERT_TRUE(confirm_box(repeated('H', 34)));
    const auto s = shot("box.raw");
    // 214 pixels from x1 = 53 to x2 = 267, the text at (160 - 3 * 34, 65).
    EXPECT_EQ(at(s, 53, 70), ui_face);
    EXPECT_EQ(at(s, 52, 70), ui_black);
    EXPECT_EQ(at(s, 267, 70), ui_dark_gray);
    EXPECT_EQ(at(s, 268, 70), ui_black);
    EXPECT_EQ(at(s, 269, 70), 200);
    EXPECT_EQ(at(s, 57, 65), ui_light_gray);
    EXPECT_EQ(at(s, 58, 65), ui_black);   // the first H's top row is #...#
    EXPECT_EQ(at(s, 59, 65), ui_light_gray);
    EXPECT_EQ(at(s, 58 + 6 * 33 + 4, 65), ui_black);
    EXPECT_EQ(at(s, 58 + 6 * 33 + 5, 65), ui_light_gray);
    EXPECT_EQ(at(s, 58, 64), ui_light_gray);
}

TEST_F(ModalBoxesTest, InputShowsTheWhitePromptAndTheTextInASunkenBlackField) {
    run_script("wait 1\nshot " + path("box.raw") + "\nkey enter\n");
    headless_set_mouse(0, 199);
    short_text answer;
    ASSERT_TRUE(input_box("H", "H", answer));
    const auto s = shot("box.raw");
    EXPECT_EQ(at(s, 157, 40), ui_white);   // prompt at (160 - 3, y1 + 10)
    EXPECT_EQ(at(s, 158, 40), ui_light_gray);
    // Field (65, 49)-(255, 59): lit by ui_dark_gray at the top and left, ui_face at the bottom and right.
    EXPECT_EQ(at(s, 100, 49), ui_dark_gray);
    EXPECT_EQ(at(s, 65, 54), ui_dark_gray);
    EXPECT_EQ(at(s, 100, 59), ui_face);
    EXPECT_EQ(at(s, 255, 54), ui_face);
    EXPECT_EQ(at(s, 100, 54), ui_black);
    EXPECT_EQ(at(s, 64, 54), ui_light_gray);
    EXPECT_EQ(at(s, 68, 52), ui_white);    // the text at (x1 + 8, y1 + 22)
    EXPECT_EQ(at(s, 69, 52), ui_black);
    EXPECT_EQ(at(s, 68, 51), ui_black);
}

// Stage colours 125..154 (title art) stay in front of the flames; 124 and
// 155 do not.
void paint_title_blocks() {
    const struct {
        int x;
        std::uint8_t colour;
    } blocks[] = {{100, 125}, {105, 154}, {200, 124}, {205, 155}};
    for (const auto& b : blocks)
        for (int y = 0; y < 10; ++y)
            for (int x = b.x; x < b.x + 5; ++x) stage_page[x + page_width * y] = b.colour;
}

TEST_F(ModalBoxesTest, WelcomeFlamesHangFromTheTopBehindTheTitle) {
    paint_title_blocks();
    const std::vector<std::uint8_t> before(stage_page, stage_page + page_bytes);
    run_script("wait 1\nshot " + path("first.raw") + "\nkey enter\n");
    headless_set_mouse(2 * 160, 0);   // the pointer cools the flames around column 160
    welcome_box("welcome to kurel v3.80");
    const auto s = shot("first.raw");

    int flames = 0;
    for (int y = 0; y < 54; ++y) {   // the box's outline starts at row 54
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t p = at(s, x, y);
            const std::uint8_t behind = at(before, x, y);
            if (behind >= 125 && behind <= 154) {
                EXPECT_EQ(p, behind) << x << "," << y;
            } else if (p != behind) {
                ++flames;
                EXPECT_TRUE(y <= 37 && x >= 1 && x <= 318 && p > 155 && p <= 199) << x << "," << y << ": " << int(p);
            }
        }
    }
    EXPECT_GT(flames, 300);
    EXPECT_GT(at(s, 50, 0), 155) << "the hottest row is at the top";
    EXPECT_GT(at(s, 202, 0), 155) << "flames in front of colour 124";
    EXPECT_GT(at(s, 207, 0), 155) << "flames in front of colour 155";
    EXPECT_EQ(at(s, 160, 0), 200) << "cooled under the pointer, and no cursor above row 40";
    EXPECT_EQ(at(s, 100, 70), ui_light_gray) << "the box over the flames";

    // The seed row of the flame buffer, with the pointer's damper in it.
    for (int x = 0; x < 320; ++x) {
        const std::uint8_t v = backdrop_page[x + page_width * 199];
        if (x == 0 || x == 319 || (x >= 150 && x <= 170)) EXPECT_EQ(v, 155) << x;
        else EXPECT_TRUE(v >= 156 && v <= 199) << x << ": " << int(v);
    }
    // The first pass rose from the cold buffer: each row, bottom first, from
    // the new values of the row below and its own old value, 155.
    std::vector<int> value(320 * 200, 155);
    for (int x = 0; x < 320; ++x) value[x + 320 * 199] = backdrop_page[x + page_width * 199];
    for (int y = 198; y >= 160; --y) {
        for (int x = 1; x <= 318; ++x) {
            const int* below = &value[x + 320 * (y + 1)];
            value[x + 320 * y] = (below[-1] + below[0] + below[1] + value[x + 320 * y]) / 4;
        }
    }
    for (int y = 160; y <= 198; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(backdrop_page[x + page_width * y], value[x + 320 * y]) << x << "," << y;
    for (int x = 1; x <= 318; ++x) {
        const int v = value[x + 320 * 197];
        const std::uint8_t behind = at(before, x, 0);
        const bool title = behind >= 125 && behind <= 154;
        EXPECT_EQ(at(s, x, 0), !title && v > 155 ? v : behind) << x;
    }

    // The last frame, box and flames included, stays behind and on the screen.
    EXPECT_EQ(std::vector<std::uint8_t>(stage_page, stage_page + page_bytes), s);
    EXPECT_EQ(std::vector<std::uint8_t>(headless_display(), headless_display() + page_bytes), s);
}

TEST_F(ModalBoxesTest, WelcomeShowsTheCursorOnlyBelowRow39) {
    for (int row : {39, 40}) {
        headless_reset();
        run_script("wait 1\nshot " + path("first.raw") + "\nkey enter\n");
        headless_set_mouse(2 * 30, static_cast<std::int16_t>(row));
        welcome_box("welcome to kurel v3.80");
        EXPECT_EQ(at(shot("first.raw"), 30, row), row > 39 ? ui_face : 200) << row;
    }
}

TEST_F(ModalBoxesTest, WelcomeDoesNotWaitForTheRelease) {
    headless_set_mouse(2 * 160, 93);
    headless_set_buttons(1);
    welcome_box("welcome to kurel v3.80");
    EXPECT_TRUE(mouse_down());
    EXPECT_EQ(headless_frame_count(), 2u);   // one pass, then the last frame shown
}

}  // namespace
