// Closing the window: every modal state leaves by its own cancel (the text
// tool as Esc leaves it), changing nothing else, and the main loop then asks
// "sure to quit:", which a second close confirms.
#include "tool_machine.h"

#include "dialogs/file_pickers.h"
#include "dialogs/help_pages.h"
#include "dialogs/modal_boxes.h"
#include "files/palette_commands.h"
#include "platform/platform.h"
#include "shell/main_loop.h"

namespace {

class WindowClose : public ToolMachine {
protected:
    void SetUp() override {
        ToolMachine::SetUp();
        scratch.make("kurel-close");
        quit_requested = false;
    }
    void TearDown() override {
        quit_requested = false;
        scratch.remove();
        ToolMachine::TearDown();
    }
    // A close once the given number of frames have passed from now.
    static void close_in(std::uint64_t frames) { headless_request_close(headless_frame_count() + frames); }

    scratch_directory scratch;
};

TEST_F(WindowClose, BoxesAndPickersAnswerAsTheirCancel) {
    struct box_case {
        const char* what;
        bool (*run)();
    };
    const box_case cases[] = {
        {"confirm", [] { return confirm_box("create new image?"); }},
        {"input", [] {
             short_text answer;
             const bool given = input_box("save palette as:", "mypal.pal", answer);
             return given || answer != "mypal.pal";
         }},
        {"notice", [] {
             message_box("that was all the help.");
             return false;
         }},
        {"open picker", [] {
             short_text path;
             return open_file_dialog("open file:", path);
         }},
        {"save picker", [] {
             short_text path, code;
             return save_file_dialog("save as:", path, code);
         }},
        {"palette picker", [] {
             short_text path;
             return palette_file_dialog("palette name:", path);
         }},
    };
    for (const box_case& c : cases) {
        headless_reset();
        load_script("wait 50\n");
        // Enter would answer ok, but it is never read.
        headless_push_key(13);
        headless_request_close();
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_EQ(headless_keys_waiting(), 1u) << c.what;
        EXPECT_TRUE(close_requested()) << c.what << ": the request is left for the main loop";
    }
}

TEST_F(WindowClose, HelpPagesEndAsAfterTheLast) {
    load_script("wait 50\n");
    headless_request_close();
    show_help();
    // Page 1 stays on the display: the notice after the pages never showed.
    EXPECT_EQ(headless_display()[320 * 50], ui_blue);
    EXPECT_TRUE(std::equal(stage_page, stage_page + page_bytes, frame_page));
}

TEST_F(WindowClose, TextToolEndsAsEscDoes) {
    current_tool = 6;
    left_colour = 14;
    const char* press = "mouse 10 10\npress left\nwait 1\nrelease\ntype hi\n";
    click(std::string(press) + "wait 3\nkey esc\nwait 20\n");
    const std::vector<std::uint8_t> by_esc = canvas.bytes;
    EXPECT_EQ(canvas.pixels_not(0), text_pixels("HI", 10, 10));

    clear_page(0, canvas_page);
    compose();
    close_in(6);
    click(std::string(press) + "wait 20\n");
    EXPECT_EQ(canvas.bytes, by_esc);
}

TEST_F(WindowClose, MaximizerCancels) {
    current_tool = 13;
    fill_pattern(canvas);
    compose();
    const std::vector<std::uint8_t> before = canvas.bytes;
    left_colour = 77;
    // The box opens; a cell is set; the window is closed before "ok".
    close_in(10);
    click("mouse 0 0\npress left\nwait 2\nrelease\nwait 2\nmouse 55 18\npress left\nwait 2\nrelease\nwait 30\n");
    EXPECT_EQ(canvas.bytes, before);
}

TEST_F(WindowClose, PaletteBoxAppliesNothing) {
    // The pointer pressed on "pal2" in the same pass: still nothing chosen.
    load_script("mouse 130 95\npress left\nwait 50\n");
    headless_request_close();
    choose_palette();
    EXPECT_EQ(current_palette, builtin_palette(1));
    EXPECT_EQ(headless_dac()[3], builtin_palette(1)[3]);
}

TEST_F(WindowClose, MainLoopAsksSureToQuit) {
    struct quit_case {
        const char* what;
        const char* script;
        std::vector<std::uint64_t> closes;   // frames from now
        bool quits;
    };
    const quit_case cases[] = {
        {"enter confirms", "wait 3\nkey enter\nwait 20\n", {0}, true},
        {"esc cancels", "wait 3\nkey esc\nwait 20\n", {0}, false},
        {"a second close confirms", "wait 20\n", {0, 3}, true},
        // The view shows from the frame after the one that reads C.
        {"from the clipboard view", "key 67\nwait 5\nkey enter\nwait 20\n", {2}, true},
    };
    for (const quit_case& c : cases) {
        quit_requested = false;
        main_loop_state s;
        load_script(c.script);
        for (const std::uint64_t frames : c.closes) close_in(frames);
        main_loop_frame(s);
        EXPECT_EQ(quit_requested, c.quits) << c.what;
        headless_reset();
    }
}

TEST_F(WindowClose, QuestionCancelledTakesTheRequest) {
    main_loop_state s;
    load_script("wait 3\nkey esc\nwait 20\n");
    headless_request_close();
    main_loop_frame(s);
    EXPECT_FALSE(quit_requested);
    EXPECT_FALSE(close_requested());
}

}  // namespace
