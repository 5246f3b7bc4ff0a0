// The file pickers driven by keys and the mouse: scrolling limits, the
// first typed key, the accept rules, the remembered open pattern, the format
// drop-down list, names cut to the list width, and the drawing of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_machine.h"
#include "dialogs/file_pickers.h"
#include "panel/boxes.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

// Positions in the pickers at their start place (x1 65, y1 30).
constexpr const char* open_ok = "mouse 120 150";
constexpr const char* open_down_arrow = "mouse 255 136";
constexpr const char* save_ok = "mouse 120 185";
constexpr const char* save_format_button = "mouse 255 151";
constexpr const char* save_format_field = "mouse 150 151";
constexpr const char* save_drop_down_arrow = "mouse 256 187";

// The centre of row i (1..13) of the list, and of row i (1..5) of the drop-down list.
std::string list_row(int i) { return "mouse 150 " + std::to_string(63 + 6 * (i - 1)); }
std::string drop_row(int i) { return "mouse 150 " + std::to_string(162 + 6 * (i - 1)); }

// A press held over two passes (one at the start of a script, where the
// first pass sees it), and a press seen by the buttons in exactly one pass.
std::string click(const std::string& at) { return at + "\npress left\nwait 2\nrelease\nwait 2\n"; }
std::string tap(const std::string& at) { return at + "\npress left\nwait 1\nrelease\nwait 2\n"; }

const byte_vector down = {0, 80}, up = {0, 72};

byte_vector repeat(const byte_vector& key, int times) {
    byte_vector codes;
    for (int i = 0; i < times; ++i) codes.insert(codes.end(), key.begin(), key.end());
    return codes;
}

byte_vector operator+(byte_vector a, const byte_vector& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

byte_vector typed(const std::string& text) { return byte_vector(text.begin(), text.end()); }

class Pickers : public DialogMachine {
protected:
    // Runs the open picker on the given keys (after a script, if any).
    bool open_with(const byte_vector& keys, short_text& path, const std::string& before = "") {
        script(before);
        headless_push_keys(keys);
        return open_file_dialog("open file:", path);
    }
};

TEST_F(Pickers, ArrowKeysStopAtTheEndsOfTheList) {
    struct scroll_case {
        int files;
        byte_vector keys;
        const char* path;
        bool accepted;
    };
    const scroll_case cases[] = {
        {5, repeat(down, 10), "n104.kr3", true},                      // Down stops at row 5
        {5, repeat(down, 10) + repeat(up, 10), "n100.kr3", true},
        {20, repeat(down, 12), "n112.kr3", true},                     // row 13
        {20, repeat(down, 30), "n119.kr3", true},                     // top stops at 7
        {20, repeat(down, 30) + repeat(up, 5), "n114.kr3", true},     // back in the rows
        {20, repeat(down, 30) + repeat(up, 13), "n106.kr3", true},    // row 1, then top goes down
        {20, repeat(down, 30) + repeat(up, 40), "n100.kr3", true},
        {0, repeat(down, 1), "", false},                              // an empty list empties the name field
    };
    for (const auto& c : cases) {
        clear_directory();
        numbered_files(c.files);
        short_text path;
        bool accepted = open_with(c.keys + byte_vector{13} + (c.accepted ? byte_vector{} : byte_vector{27}), path);
        EXPECT_EQ(accepted, c.accepted) << c.files << " files, " << c.keys.size() / 2 << " keys";
        EXPECT_EQ(path, c.path) << c.files << " files, " << c.keys.size() / 2 << " keys";
    }
}

TEST_F(Pickers, TheFirstTypedKeyReplacesTheText) {
    touch("a.kr3");
    touch("b.kr3");
    struct typing_case {
        byte_vector keys;
        const char* path;
    };
    const typing_case cases[] = {
        {typed("xy"), "xy"},
        {byte_vector{8} + typed("x"), "*.krx"},            // Backspace counts as the first key
        {typed("aHb"), "a.kr3b"},                          // "H" is Up: row 1, the first name
        {repeat(down, 1) + typed("z"), "b.kr3z"},          // after a key the text is kept
        {byte_vector{9} + typed("q"), "q"},                // Tab does nothing
        {byte_vector{0, 59} + typed("q"), "q"},            // F1: its scan code is taken and dropped
        {repeat(byte_vector{'w'}, 35), "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},   // 31 fit
    };
    for (const auto& c : cases) {
        short_text path;
        EXPECT_FALSE(open_with(c.keys + byte_vector{27}, path));
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(Pickers, AMouseSelectionIsNotAKey) {
    touch("a.kr3");
    touch("b.kr3");
    short_text path;
    script(click(list_row(2)) + "type x\nkey esc");
    EXPECT_FALSE(open_file_dialog("open file:", path));
    EXPECT_EQ(path, "x") << "the row click set the text but not the typed flag";
}

TEST_F(Pickers, OpenAndPaletteAcceptExactlyOneFile) {
    touch("a.kr3");
    touch("b.kr3");
    touch("pic.K38");
    // Enter on a name that matches nothing keeps the dialog open; Enter on
    // a pattern with two names only lists them; "pic" finds pic.K38 alone.
    const byte_vector keys = typed("nothing") + byte_vector{13} + byte_vector{8, 8, 8, 8, 8, 8, 8} + typed("*") +
                             byte_vector{13} + byte_vector{8} + typed("pic") + byte_vector{13};
    for (const bool palette : {false, true}) {
        short_text path;
        headless_push_keys(keys);
        EXPECT_TRUE(palette ? palette_file_dialog("palette name:", path) : open_file_dialog("open file:", path));
        EXPECT_EQ(path, "pic") << (palette ? "palette" : "open");
        EXPECT_EQ(headless_keys_waiting(), 0u) << (palette ? "palette" : "open");
    }
}

TEST_F(Pickers, AnExactNameIsAcceptedBesideItsOtherCaseSpellings) {
    touch("pic.k38");
    touch("pic.K38");
    struct exact_case {
        const char* typed;
        bool accepted;   // Enter accepts; otherwise Esc ends the picker
    };
    const exact_case cases[] = {
        {"pic.k38", true}, {"pic.K38", true},
        {"pIC.K38", false},   // no exact spelling: two files, none chosen
        {"pic.?38", false},   // a pattern with two matches only lists them
    };
    enum class which { open, palette, save };
    for (const which kind : {which::open, which::palette, which::save}) {
        for (const exact_case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " in picker " + std::to_string(int(kind)));
            short_text path, code;
            headless_push_keys(typed(c.typed) + byte_vector{13} + (c.accepted ? byte_vector{} : byte_vector{27}));
            bool accepted = kind == which::open      ? open_file_dialog("open file:", path)
                            : kind == which::palette ? palette_file_dialog("palette name:", path)
                                                     : save_file_dialog("save as:", path, code);
            EXPECT_EQ(accepted, c.accepted);
            EXPECT_EQ(path, c.typed);
            EXPECT_EQ(headless_keys_waiting(), 0u);
        }
    }
}

// A name is exact as the command will use it: with ".K38" (pictures) or
// ".pal" (palettes) when it holds no ".". Otherwise the listing decides: "x"
// lists x.*, three files here, and the picker stays open.
TEST_F(Pickers, AnExactNameIsExactWithItsDefaultExtension) {
    for (const char* name : {"x", "x.kr3", "X.PCX", "w", "w.K38", "W.k38", "p.pal", "P.PAL", "d.ir/x", "d.ir/x.kr3",
                             "sub/x", "sub/x.kr3"})
        touch(name);
    enum class which { open, palette, save };
    struct default_case {
        which kind;
        const char* typed;
        bool accepted;                  // Enter accepts; otherwise Esc ends the picker
        std::vector<std::string> listed;   // the names of the listing Enter made, in any order
    };
    const std::vector<std::string> x_files = {"X.PCX", "x", "x.kr3"}, w_files = {"W.k38", "w", "w.K38"};
    const default_case cases[] = {
        {which::open, "x", false, x_files},   // the command would open x.K38
        {which::save, "x", false, x_files},   // and the save would write x.K38
        {which::palette, "x", false, x_files},
        {which::open, "x.kr3", true, {"x.kr3"}},
        {which::save, "x.kr3", true, {"x.kr3"}},
        {which::open, "w", true, w_files},    // w.K38 is listed as the command will use it
        {which::save, "w", true, w_files},
        {which::palette, "w", false, w_files},
        {which::palette, "p", true, {"P.PAL", "p.pal"}},
        {which::open, "p", false, {"P.PAL", "p.pal"}},
        {which::save, "p", false, {"P.PAL", "p.pal"}},
        {which::open, "sub/x", false, {"x", "x.kr3"}},
        {which::palette, "d.ir/x", true, {"x", "x.kr3"}},   // a "." in the directory: no extension added
        {which::save, "d.ir/x", true, {"x", "x.kr3"}},
    };
    for (const default_case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in picker " + std::to_string(int(c.kind)));
        short_text path, code;
        headless_push_keys(typed(c.typed) + byte_vector{13} + (c.accepted ? byte_vector{} : byte_vector{27}));
        bool accepted = c.kind == which::open      ? open_file_dialog("open file:", path)
                        : c.kind == which::palette ? palette_file_dialog("palette name:", path)
                                                   : save_file_dialog("save as:", path, code);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(path, c.typed);
        EXPECT_EQ(headless_keys_waiting(), 0u);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.listed.size(); ++i) names.emplace_back(file_names[i].view());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.listed);
    }
    open_directory.clear();
}

TEST_F(Pickers, OkListsAndAcceptsAndCancelDoesNot) {
    touch("only.kr3");
    short_text path;
    script(click(open_ok));
    EXPECT_TRUE(open_file_dialog("open file:", path)) << "the pattern lists exactly one file";
    EXPECT_EQ(path, "only.kr3") << "a pattern with one match names that file";
    EXPECT_EQ(open_pattern, "*.kr3");

    script(click("mouse 200 150"));
    EXPECT_FALSE(open_file_dialog("open file:", path));
}

TEST_F(Pickers, ADirectoryPartIsRememberedForTheNextOpen) {
    touch("pics/p1.pcx");
    touch("pics/p2.pcx");
    short_text path;
    EXPECT_FALSE(open_with(typed("pics\\*.pcx") + byte_vector{13, 27}, path));
    EXPECT_EQ(path, "pics\\*.pcx");
    EXPECT_EQ(open_pattern, "*.pcx");
    EXPECT_EQ(open_directory, "pics\\");

    // The next open starts there; a name typed now is in that directory.
    EXPECT_TRUE(open_with(typed("p2.pcx") + byte_vector{13}, path));
    EXPECT_EQ(path, "pics\\p2.pcx");

    // The palette and save pickers always start in the current directory.
    EXPECT_FALSE(open_with({}, path, "key esc"));
    script("key esc");
    EXPECT_FALSE(palette_file_dialog("palette name:", path));
    EXPECT_EQ(path, "*.pal");
}

TEST_F(Pickers, HoldingTheDownArrowScrollsOnePerPass) {
    numbered_files(20);
    short_text path;
    // Held for many passes, the list stops at top 7; row 13 then shows the last name.
    script(open_down_arrow + std::string("\npress left\nwait 30\nrelease\nwait 2\n") + click(list_row(13)) +
           "key enter");
    EXPECT_TRUE(open_file_dialog("open file:", path));
    EXPECT_EQ(path, "n119.kr3");
}

TEST_F(Pickers, SaveStartsWithNonameAndTheFirstFormat) {
    touch("two.K38");
    touch("three.k38");
    struct save_case {
        std::string script;
        bool accepted;
        const char* path, *code;
    };
    const save_case cases[] = {
        {"key enter", true, "noname.K38", "K38"},
        {"type pic\nkey enter", true, "pic", "K38"},              // a new name closes at once
        {"type two.K38\nkey enter", true, "two.K38", "K38"},      // one file: replaced
        {"type *\nkey enter\nkey esc", false, "*", "K38"},        // two or more: only listed
        {click(save_ok), true, "noname.K38", "K38"},
    };
    for (const auto& c : cases) {
        short_text path, code;
        script(c.script);
        EXPECT_EQ(save_file_dialog("save as:", path, code), c.accepted) << c.script;
        EXPECT_EQ(path, c.path) << c.script;
        EXPECT_EQ(code, c.code) << c.script;
    }
}

TEST_F(Pickers, DropDownRowClickAppliesTheFormatOnRelease) {
    touch("old.pcx");
    touch("new.PCX");
    short_text path, code;
    script(click(save_format_button) + click(drop_row(3)) + "key esc");
    EXPECT_FALSE(save_file_dialog("save as:", path, code));
    EXPECT_EQ(path, "noname.PCX");
    EXPECT_EQ(code, "PCX");
    EXPECT_EQ(file_names[0], "new.PCX") << "the list shows the names matching *.PCX";
    EXPECT_EQ(file_names[1], "old.pcx");
}

TEST_F(Pickers, DropDownKeysAndArrows) {
    struct drop_case {
        std::string script;
        const char* path, *code;
    };
    const drop_case cases[] = {
        // Down twice in the open list, Enter applies; Enter again saves.
        {click(save_format_field) + "key down\nkey down\nwait 3\nkey enter\nwait 3\nkey enter", "noname.PCX", "PCX"},
        {click(save_format_field) + "type pp\nwait 3\nkey esc\nwait 3\nkey enter", "noname.PCX", "PCX"},
        {click(save_format_field) + "type ppppph\nwait 9\nkey enter\nwait 3\nkey enter", "noname.RAW", "RAW"},
        // The arrows change the format only; closing by a click elsewhere
        // does not apply it.
        {click(save_format_button) + tap(save_drop_down_arrow) + click("mouse 20 20") + "key enter",
         "noname.K38", "KR3"},
        {click(save_format_button) + tap(save_drop_down_arrow) + tap(save_drop_down_arrow) +
             "key esc\nwait 3\nkey enter", "noname.PCX", "PCX"},
    };
    for (const auto& c : cases) {
        short_text path, code;
        script(c.script);
        EXPECT_TRUE(save_file_dialog("save as:", path, code)) << c.script;
        EXPECT_EQ(path, c.path) << c.script;
        EXPECT_EQ(code, c.code) << c.script;
    }
}

TEST_F(Pickers, OkIsHiddenUnderTheOpenDropDown) {
    short_text path, code;
    // Where "ok" lies, the open list has its last row: the press picks BIT
    // and the dialog stays open.
    script(click(save_format_button) + click(save_ok) + "key esc");
    EXPECT_FALSE(save_file_dialog("save as:", path, code));
    EXPECT_EQ(path, "noname.BIT");
    EXPECT_EQ(code, "BIT");
}

TEST_F(Pickers, DraggedWindowKeepsWorking) {
    touch("a.kr3");
    touch("b.kr3");
    short_text path;
    // Grab the title strip at (165, 35) and move it up to row 2: the window
    // then hangs partly off the screen, its "cancel" at (200, 118); a click
    // on the old place of "cancel", below it, does nothing, so the typed
    // name is still there when the new "cancel" is clicked.
    script("mouse 165 35\npress left\nwait 2\nmouse 165 2\nwait 2\nrelease\nwait 2\n" + click("mouse 200 150") +
           "type q\nwait 3\n" + click("mouse 200 118"));
    EXPECT_FALSE(open_file_dialog("open file:", path));
    EXPECT_EQ(path, "q");
}

// The pixels right of the list text, over the scroll arrows, in the first
// row, and those at the right end of the name field and beyond the window.
byte_vector beside_the_list(const byte_vector& shot) {
    byte_vector pixels;
    for (int y = 58; y <= 68; ++y)
        for (int x = 245; x <= 264; ++x) pixels.push_back(shot[x + 320 * y]);
    for (int y = 44; y <= 54; ++y)
        for (int x = 259; x <= 319; ++x) pixels.push_back(shot[x + 320 * y]);
    return pixels;
}

TEST_F(Pickers, LongNamesAreCutToTheListAndFieldWidths) {
    byte_vector shots[2];
    const char* names[2] = {"short.kr3", "a very long name that runs far past the list.kr3"};
    for (int i = 0; i < 2; ++i) {
        clear_directory();
        touch(names[i]);
        short_text path;
        // The click puts the name into the name field as well.
        script(click(list_row(1)) + "wait 3\nshot list.raw\nkey esc");
        open_file_dialog("open file:", path);
        shots[i] = file_bytes("list.raw");
        ASSERT_EQ(shots[i].size(), 64768u);
    }
    EXPECT_EQ(beside_the_list(shots[0]), beside_the_list(shots[1]));
}

TEST_F(Pickers, GrabbingTheSaveTitleClosesTheFormatListAndKeepsTheName) {
    short_text path, code;
    // Were the list still open, Enter would only apply the format.
    script("type pic\nwait 5\n" + click(save_format_button) + click("mouse 165 35") + "key enter");
    EXPECT_TRUE(save_file_dialog("save as:", path, code));
    EXPECT_EQ(path, "pic");
    EXPECT_EQ(code, "K38");
}

// What a picker shows, drawn from its layout table with the box and text
// primitives over stage_page, the cursor last.
enum pressed_control { none = 0, up_arrow = 1, down_arrow = 2, format_button = 4 };

struct picker_view {
    bool save;
    int x1, y1;
    std::string title, text;
    std::vector<std::string> names;   // from entry top on
    int row;
    int format_index;
    bool drop_open;
    int pressed;
};

map_rect box(int x1, int y1, int x2, int y2) {
    return {std::int16_t(x1), std::int16_t(y1), std::int16_t(x2), std::int16_t(y2)};
}

void draw_arrow_box(int x1, int y1, int x2, int y2, std::uint8_t character, bool sunken) {
    short_text caption;
    caption.push_back(character);
    draw_text_bevel(box(x1, y1, x2, y2), ui_light_gray, ui_black, caption, sunken);
}

void bar(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    fill_bar(std::int16_t(x1), std::int16_t(y1), std::int16_t(x2), std::int16_t(y2), colour, frame_page);
}

void text_at(const std::string& text, int x, int y, std::uint8_t colour) {
    draw_text(short_text(text), std::int16_t(x), std::int16_t(y), colour, frame_page);
}

void draw_expected(const picker_view& v) {
    const int n = static_cast<int>(v.title.size());
    const int w = 6 * n > 200 ? 6 * n + 10 : 200;
    const int x1 = v.x1, y1 = v.y1, x2 = x1 + w, y2 = y1 + (v.save ? 165 : 133), cx = (x1 + x2) / 2;
    copy_page(stage_page, frame_page);
    draw_raised_box(box(x1, y1, x2, y2), ui_light_gray);
    bar(x1 + 2, y1 + 2, x2 - 2, y1 + 10, ui_sky_blue);
    text_at(v.title, cx - 3 * n, y1 + 4, ui_white);
    draw_caption_box(box(cx - 70, y2 - 17, cx - 10, y2 - 7), "ok", ui_light_gray);
    draw_caption_box(box(cx + 10, y2 - 17, cx + 70, y2 - 7), "cancel", ui_light_gray);
    draw_arrow_box(x2 - 15, y1 + 28, x2 - 5, y1 + 38, 30, v.pressed & up_arrow);
    if (v.save) {
        draw_arrow_box(x2 - 15, y2 - 64, x2 - 5, y2 - 54, 31, v.pressed & down_arrow);
        draw_bevel(box(x1 + 5, y1 + 28, x2 - 15, y2 - 54), ui_black, true);
    } else {
        draw_arrow_box(x2 - 15, y2 - 32, x2 - 5, y2 - 22, 31, v.pressed & down_arrow);
        draw_bevel(box(x1 + 5, y1 + 28, x2 - 15, y2 - 22), ui_black, true);
    }
    draw_bevel(box(x1 + 5, y1 + 15, x2 - 5, y1 + 23), ui_black, true);
    if (v.save) {
        draw_bevel(box(x1 + 5, y2 - 49, x2 - 15, y2 - 39), ui_black, true);
        draw_arrow_box(x2 - 15, y2 - 49, x2 - 5, y2 - 39, 31, v.pressed & format_button);
    }
    bar(x2 - 15, y1 + 39, x2 - 5, v.save ? y2 - 65 : y2 - 33, ui_face);
    text_at(v.text, x1 + 8, y1 + 17, ui_white);
    if (v.save) text_at(std::string(save_formats[v.format_index], 3) + " format", x1 + 8, y2 - 47, ui_white);
    bar(x1 + 7, y1 + 30 + 6 * (v.row - 1), x2 - 17, y1 + 36 + 6 * (v.row - 1), ui_light_blue);
    if (v.drop_open) {
        draw_bevel(box(x1 + 5, y2 - 38, x2 - 15, y2 - 3), ui_black, true);
        draw_arrow_box(x2 - 14, y2 - 38, x2 - 4, y2 - 28, 30, false);
        draw_arrow_box(x2 - 14, y2 - 13, x2 - 4, y2 - 3, 31, false);
        bar(x2 - 14, y2 - 27, x2 - 4, y2 - 14, ui_face);
        bar(x1 + 7, y2 - 36 + 6 * v.format_index, x2 - 17, y2 - 30 + 6 * v.format_index, ui_light_blue);
        for (int i = 0; i < save_format_count; ++i) text_at(save_formats[i], x1 + 7, y2 - 35 + 6 * i, ui_face);
    }
    const int shown = v.names.size() < 13 ? static_cast<int>(v.names.size()) : 13;
    for (int i = 0; i < shown; ++i) text_at(v.names[i], x1 + 7, y1 + 31 + 6 * i, ui_face);
    text_at(v.row <= shown ? v.names[v.row - 1] : "", x1 + 7, y1 + 31 + 6 * (v.row - 1), ui_white);
    draw_mouse_cursor();
}

TEST_F(Pickers, TheWindowIsDrawnAsItsLayoutSays) {
    touch("a.kr3");
    touch("b.kr3");
    touch("x.K38");
    const std::string long_title = "a title wider than two hundred px:";
    struct drawing_case {
        std::string script;
        picker_view view;
    };
    const drawing_case cases[] = {
        {"key down", {false, 65, 30, "open file:", "b.kr3", {"a.kr3", "b.kr3"}, 2, 0, false, none}},
        {"mouse 255 136\npress left", {false, 65, 30, "open file:", "*.kr3", {"a.kr3", "b.kr3"}, 1, 0, false, down_arrow}},
        {"mouse 255 62\npress left", {false, 65, 30, "open file:", "*.kr3", {"a.kr3", "b.kr3"}, 1, 0, false, up_arrow}},
        {"mouse 255 136\npress left", {true, 65, 30, "save as:", "noname.K38", {"x.K38"}, 1, 0, false, down_arrow}},
        {"mouse 100 100\npress left\ntype q",   // the save picker reads no key while a button is held
         {true, 65, 30, "save as:", "noname.K38", {"x.K38"}, 1, 0, false, none}},
        {"mouse 100 100\npress left\ntype q", {false, 65, 30, "open file:", "q", {"a.kr3", "b.kr3"}, 1, 0, false, none}},
        {click(save_format_field) + "wait 2\nmouse 255 151\npress left",   // the list open: the button stays up
         {true, 65, 30, "save as:", "noname.K38", {"x.K38"}, 1, 0, true, none}},
        {click(save_format_field) + "key down\nkey down",
         {true, 65, 30, "save as:", "noname.K38", {"x.K38"}, 1, 2, true, none}},
        {"mouse 165 35\npress left\nwait 2\nmouse 150 100\nwait 2\nrelease",   // dragged half off the bottom
         {false, 50, 95, "open file:", "*.kr3", {"a.kr3", "b.kr3"}, 1, 0, false, none}},
        {"", {false, 65, 30, long_title, "*.kr3", {"a.kr3", "b.kr3"}, 1, 0, false, none}},
    };
    for (const auto& c : cases) {
        const picker_view& v = c.view;
        short_text path, code;
        script(c.script + "\nwait 6\nshot picker.raw\nrelease\nwait 2\nkey esc\nwait 3\nkey esc");
        if (v.save) {
            save_file_dialog(short_text(v.title), path, code);
        } else {
            open_file_dialog(short_text(v.title), path);
        }
        while (headless_keys_waiting() > 0) next_key_code();
        const byte_vector shot = file_bytes("picker.raw");
        ASSERT_EQ(shot.size(), 64768u);
        draw_expected(v);
        int wrong = 0, first = -1;
        for (int i = 0; i < 64000; ++i) {
            if (shot[i] != frame_page[i]) {
                if (first < 0) first = i;
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.script << ": first at (" << first % 320 << ", " << first / 320 << ")";
    }
}

}  // namespace
