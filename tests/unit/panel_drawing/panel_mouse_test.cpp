/*
 * Drives the panel with scripted mouse and key input and checks what handle_mouse does to the
 * shared settings, the status text and the canvas. Tests set the globals, build a script from
 * lines such as "mouse x y" and "press left", and run it with click, or with load when they call
 * the handlers themselves. Prompts are checked from screen shots taken while the script runs,
 * which are compared with text drawn at the expected place. State carries over between clicks
 * within a test, so the order of the steps matters.
 */
#include "unit/tools/tool_machine.h"

#include <cstdio>
#include <vector>

#include "panel/map_mouse.h"
#include "tools/blur.h"

namespace {

class PanelMouse : public ToolMachine {
protected:
    static std::string at(int x, int y) { return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
    static map_rect entry(int n) {
        map_rect r{};
        map_rect_of(n, r);
        return r;
    }
    static std::string at_entry(int n) {
        map_rect r = entry(n);
        // The centre, rounded down: entry 271 is x 203..215, y 139..150, which gives 209, 144.
        return at((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    }
    // A right press on a tool button opens its prompt; the keys answer it, and
    // a confirmed answer's notice is shot and then dismissed.
    void prompt(int tool, const std::string& keys, bool confirmed) {
        // The field is shot after the release and before the keys, so the picture holds the
        // initial answer and not the typed one.
        std::string script = at_entry(256 + tool) + "press right\nwait 1\nrelease\nshot " + own_file("field.raw") +
                             "\n" + keys;
        if (confirmed) script += "wait 30\nshot " + own_file("notice.raw") + "\nkey enter\n";
        click(script);
    }
    // The message box of a short text is at (60, 55)..(260, 105), its text on row 65.
    static void expect_notice(const char* text) {
        // Characters are 6 pixels wide, so a text centred on x 160 starts 3 pixels further left
        // for each one: "new size: 0" has 11 and starts at 127.
        const int n = static_cast<int>(std::string(text).size());
        EXPECT_EQ(shot_pixels(own_file("notice.raw"), ui_black, 61, 60, 259, 72), text_pixels(text, 160 - 3 * n, 65))
            << text;
        // Removing the picture keeps a later check from passing on an old one.
        std::remove(own_file("notice.raw").c_str());
    }
    // The input box at (60, 30)..(260, 80) shows its prompt centred on row 40
    // and the initial answer in its field at (68, 52).
    static void expect_field(const char* prompt, const char* text) {
        const int n = static_cast<int>(std::string(prompt).size());
        EXPECT_EQ(shot_pixels(own_file("field.raw"), ui_white, 61, 36, 259, 47), text_pixels(prompt, 160 - 3 * n, 40))
            << prompt;
        EXPECT_EQ(shot_pixels(own_file("field.raw"), ui_white, 66, 50, 254, 58), text_pixels(text, 68, 52)) << text;
        std::remove(own_file("field.raw").c_str());
    }
};

TEST_F(PanelMouse, StatusShowsTheMousePosition) {
    click(at(50, 60));
    EXPECT_EQ(status_text, "mouse: 50,60");
    // Raw x counts two steps to a pixel, so 639 becomes 319, while y is taken as it is.
    click("mouseraw 639 199\n");
    EXPECT_EQ(status_text, "mouse: 319,199");
}

TEST_F(PanelMouse, ColourCellsPickByButton) {
    struct pick_case {
        const char* buttons;
        int left, right;
    };
    // Each button sets its own colour, both together set both, and the middle one sets none. The
    // status names the cell in all four cases.
    const pick_case cases[] = {{"left", 15, 0}, {"right", 4, 15}, {"both", 15, 15}, {"middle", 4, 0}};
    for (const auto& c : cases) {
        left_colour = 4;
        right_colour = 0;
        click(at(84, 157) + "press " + c.buttons + "\n");   // cell 16: x 82..86, y 155..159
        EXPECT_EQ(left_colour, c.left) << c.buttons;
        EXPECT_EQ(right_colour, c.right) << c.buttons;
        EXPECT_EQ(status_text, "15: 63,63,63") << c.buttons;
    }
    click(at(166, 194));   // the last cell, index 255
    EXPECT_EQ(status_text, "255: 0,0,0");
}

TEST_F(PanelMouse, HiddenPanelDoesNotReact) {
    hide_panel();
    current_tool = 5;
    right_colour = 6;
    click(at(84, 157) + "press right\nwait 1\nrelease\n");
    EXPECT_EQ(right_colour, 6);
    EXPECT_EQ(current_tool, 5);
    // The press drew a one-pixel bar there instead.
    EXPECT_EQ(canvas.pixels_not(0), (pixel_set{{84, 157}}));
    click(at_entry(259) + "press left\nwait 1\nrelease\n");
    EXPECT_EQ(current_tool, 5);
    EXPECT_FALSE(map_hovered(259));
    // rect_pressed does not look at the panel.
    load(at_entry(259) + "press left\n");
    EXPECT_TRUE(rect_pressed(entry(259), 1));
    EXPECT_FALSE(rect_pressed(entry(259), 2));
    // The same left press is still loaded, so it is the hidden panel and not the button that makes
    // this false.
    EXPECT_FALSE(map_pressed(259, 1));
}

TEST_F(PanelMouse, StepsAfterAStrokeSeeTheMouseWhereItEnds) {
    // The status line's position is taken before the stroke; the colour
    // cells and hover texts look at where the stroke left the mouse, with no
    // button held any more.
    struct end_case {
        int x, y;
        const char* status;
    };
    // The first end point is off the panel, so the position taken at the start stays. The second
    // lies on colour cell 16 and the third on entry 259, and their texts replace it.
    const end_case cases[] = {
        {150, 80, "mouse: 100,60"},
        {84, 157, "15: 63,63,63"},
        {37, 144, "rectangle"},
    };
    for (const auto& c : cases) {
        left_colour = 4;
        current_tool = 1;
        click(at(100, 60) + "press left\nwait 1\n" + at(c.x, c.y) + "wait 1\nrelease\nwait 1\n");
        EXPECT_EQ(status_text, c.status) << c.x << "," << c.y;
        EXPECT_EQ(left_colour, 4) << c.x << "," << c.y;
        EXPECT_EQ(current_tool, 1) << c.x << "," << c.y;
        EXPECT_EQ(canvas.at(100, 60), 4) << "the stroke was drawn";
    }
}

TEST_F(PanelMouse, CommandsAnswerOnlyTheirOwnButtonState) {
    // Any of these opening a dialog would show frames and take the Esc keys
    // that wait for it.
    struct press_case {
        int entry;
        const char* buttons;
    };
    const press_case cases[] = {
        {map_save_button, "right"}, {map_save_button, "both"},  {map_save_button, "middle"},
        {map_open_button, "right"}, {map_open_button, "both"},  {map_pal_button, "right"},
        {map_pal_button, "both"},   {263, "left"},              {263, "both"},
        {265, "left"},              {265, "middle"},            {268, "left"},
        {268, "both"},              {map_right_colour_box, "both"}, {map_right_colour_box, "middle"},
        {283, "left"},              {287, "right"},             {map_status_box, "left"},
    };
    // Differs from the transparent colour's 0, so a wrong copy would show.
    right_colour = 42;
    for (const auto& c : cases) {
        headless_pass_frame();
        const std::uint64_t frames = headless_frame_count();
        const std::size_t keys = headless_keys_waiting();
        load(at_entry(c.entry) + "press " + c.buttons + "\nwait 1\nrelease\n");
        // Escape keys let a dialog opened by mistake close instead of waiting for input. Unused
        // ones stay queued through the later cases, hence the count relative to keys.
        headless_push_keys(std::vector<std::uint8_t>(8, 27));
        handle_mouse();
        EXPECT_EQ(headless_frame_count(), frames) << c.entry << " " << c.buttons;
        EXPECT_EQ(headless_keys_waiting(), keys + 8) << c.entry << " " << c.buttons;
        EXPECT_EQ(transparent_colour, 0) << c.entry << " " << c.buttons;
    }
}

TEST_F(PanelMouse, TransparentColourFromARightPressOnTheRightColourBox) {
    right_colour = 42;
    click(at_entry(map_right_colour_box) + "press left\n");
    EXPECT_EQ(transparent_colour, 0);
    click(at_entry(map_right_colour_box) + "press right\n");
    EXPECT_EQ(transparent_colour, 42);
}

TEST_F(PanelMouse, ToolSelection) {
    click(at_entry(259) + "press left\n");
    EXPECT_EQ(current_tool, 3);
    // Both buttons together select nothing, so tool 3 stays.
    click(at_entry(263) + "press both\n");
    EXPECT_EQ(current_tool, 3);
    // Places without a drawn button still select their tool: entry 271 gives 15 and entry 278
    // gives 22.
    click(at(209, 145) + "press left\n");   // the empty place of tool 15
    EXPECT_EQ(current_tool, 15);
    click(at(313, 150) + "press left\n");   // the corner of the place of tool 22
    EXPECT_EQ(current_tool, 22);
}

TEST_F(PanelMouse, HoverTexts) {
    spray_size = 12;
    eraser_size = 7;
    left_colour = 1;
    right_colour = 255;
    struct hover_case {
        int entry;
        const char* text;
    };
    // Entry 271 and the status box have no text of their own, so the mouse position stays.
    const hover_case cases[] = {
        {257, "free hand"},         {258, "line"},
        {259, "rectangle"},         {260, "circle"},
        {261, "bar"},               {262, "text"},
        {263, "spray: 12"},         {264, "copier"},
        {265, "paster: tran."},     {266, "flip horizontally"},
        {267, "flip vertically"},   {268, "clr eraser: 7"},
        {269, "maximizer"},         {270, "color inverter"},
        {map_left_colour_box, "1: 0,0,42"}, {map_right_colour_box, "255: 0,0,0"},
        {map_save_button, "save your kurel."},   {map_open_button, "open your kurel."},
        {map_pal_button, "changes palette."},    {map_blur_button, "blur your kurel."},
        {271, "mouse: 209,144"},    {map_status_box, "mouse: 258,187"},
    };
    for (const auto& c : cases) {
        click(at_entry(c.entry));
        EXPECT_EQ(status_text, c.text) << c.entry;
    }
    paster_transparent = false;
    click(at_entry(265));
    EXPECT_EQ(status_text, "paster: opaq.");
}

TEST_F(PanelMouse, BlurOncePerFrameWhileHeld) {
    canvas.bytes[10 + 320 * 10] = 100;
    scratch_page expected;
    expected.bytes = canvas.bytes;
    click(at_entry(map_blur_button) + "press left\n");
    // The values agree with a mean of four neighbours written in place, row by row: (10, 9)
    // becomes 100 / 4 = 25, then (10, 10) sees 25 above and 25 to its left, and 50 / 4 gives 12.
    EXPECT_EQ(canvas.at(10, 9), 25);
    EXPECT_EQ(canvas.at(10, 10), 12);
    // The button was never released, so this second call blurs once more.
    handle_mouse();
    // The same as two passes.
    page_handle real = canvas_page;
    // blur_canvas works on canvas_page, so the page is swapped for the copy and put back before
    // the next click.
    canvas_page = expected.page();
    blur_canvas();
    blur_canvas();
    canvas_page = real;
    EXPECT_EQ(canvas.bytes, expected.bytes);
    click(at_entry(map_blur_button) + "press right\n");
    EXPECT_EQ(canvas.bytes, expected.bytes);
}

TEST_F(PanelMouse, SpraySizePrompt) {
    // Two backspaces clear the initial "10". Letters give no number, and the size becomes 0, which
    // the next prompt then offers.
    prompt(7, "key backspace\nkey backspace\ntype abc\nkey enter\n", true);
    expect_field("new size:", "10");
    EXPECT_EQ(spray_size, 0);
    expect_notice("new size: 0");
    prompt(7, "key backspace\ntype 25\nkey enter\n", true);
    expect_field("new size:", "0");
    EXPECT_EQ(spray_size, 25);
    expect_notice("new size: 25");
    // Cancelled: nothing changes and no notice waits for a key.
    prompt(7, "type 9\nkey esc\n", false);
    EXPECT_EQ(spray_size, 25);
}

TEST_F(PanelMouse, EraserSizePromptKeepsTheLowEightBits) {
    prompt(12, "key backspace\nkey backspace\ntype 300\nkey enter\n", true);
    expect_field("color eraser size:", "10");
    // 300 - 256 = 44.
    EXPECT_EQ(eraser_size, 44);
    expect_notice("new size: 44");
    prompt(12, "key esc\n", false);
    EXPECT_EQ(eraser_size, 44);
}

TEST_F(PanelMouse, PasterModePrompt) {
    struct mode_case {
        const char* answer;
        bool transparent;
    };
    // Only "2" chooses opaque; every other answer here, even an empty one, gives transparent. The
    // second "2" makes the change made by "0" visible.
    const mode_case cases[] = {{"2", false}, {"1", true}, {"2", false}, {"0", true}, {"", true}, {"x", true}};
    for (const auto& c : cases) {
        // Read before the prompt changes it, because the field offers the old mode.
        const bool was = paster_transparent;
        prompt(9, std::string("key backspace\n") + (*c.answer ? std::string("type ") + c.answer + "\n" : "") + "key enter\n",
               true);
        expect_field("1: tran.  2: opaq.", was ? "1" : "2");
        EXPECT_EQ(paster_transparent, c.transparent) << c.answer;
        expect_notice(c.transparent ? "set to transparent." : "set to opaque.");
    }
    // The last case left the mode transparent, so a "2" taken despite Esc would show.
    prompt(9, "key backspace\ntype 2\nkey esc\n", false);
    EXPECT_TRUE(paster_transparent);
}

}  // namespace
