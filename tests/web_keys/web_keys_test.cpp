// The browser's key presses as BIOS key codes, through the key table the
// window backend shares: the physical key (KeyboardEvent.code), what it
// means (KeyboardEvent.key) and the modifiers, to the codes the program reads.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using codes = std::vector<std::uint8_t>;

// An empty expected list means that the key press gives the program nothing to read.
struct key_case {
    const char* what;
    browser_key key;
    codes expected;
};

// The flags after the key are ctrl, alt, meta and shift, in this order. Shift stays off here even
// for "A", because the key's meaning already carries the shifted letter.
browser_key plain(const char* code, const char* key) { return {code, key, false, false, false, false}; }
browser_key ctrl(const char* code, const char* key) { return {code, key, true, false, false, false}; }
browser_key ctrl_shift(const char* code, const char* key) { return {code, key, true, false, false, true}; }
browser_key alt(const char* code, const char* key) { return {code, key, false, true, false, false}; }

// One byte is a character or a control code; two are 0 and a scan code, as {0, 59} for F1. With
// ctrl a letter gives its place in the alphabet, taken from what the key means if that is ASCII:
// KeyA meaning q gives 17. A key that means a Cyrillic letter falls back on its physical place, so
// KeyZ gives 26, but a comma on KeyM gives nothing. Ctrl+shift+z gives 25, the code of ctrl+y.
// Ctrl and alt together are AltGr and leave the character as it is.
const key_case key_cases[] = {
    {"backspace", plain("Backspace", "Backspace"), {8}},
    {"tab", plain("Tab", "Tab"), {9}},
    {"enter", plain("Enter", "Enter"), {13}},
    {"keypad enter", plain("NumpadEnter", "Enter"), {13}},
    {"esc", plain("Escape", "Escape"), {27}},
    {"f1", plain("F1", "F1"), {0, 59}},
    {"f2", plain("F2", "F2"), {0, 60}},
    {"f3", plain("F3", "F3"), {0, 61}},
    {"f10", plain("F10", "F10"), {0, 68}},
    {"f11", plain("F11", "F11"), {0, 133}},
    {"f12", plain("F12", "F12"), {0, 134}},
    {"home", plain("Home", "Home"), {0, 71}},
    {"up", plain("ArrowUp", "ArrowUp"), {0, 72}},
    {"page up", plain("PageUp", "PageUp"), {0, 73}},
    {"left", plain("ArrowLeft", "ArrowLeft"), {0, 75}},
    {"right", plain("ArrowRight", "ArrowRight"), {0, 77}},
    {"end", plain("End", "End"), {0, 79}},
    {"down", plain("ArrowDown", "ArrowDown"), {0, 80}},
    {"page down", plain("PageDown", "PageDown"), {0, 81}},
    {"insert", plain("Insert", "Insert"), {0, 82}},
    {"delete", plain("Delete", "Delete"), {0, 83}},
    {"letter", plain("KeyA", "a"), {'a'}},
    {"shifted letter", plain("KeyA", "A"), {'A'}},
    {"space", plain("Space", " "), {32}},
    {"tilde", plain("Backquote", "~"), {126}},
    {"digit", plain("Digit1", "1"), {'1'}},
    {"the layout's letter counts", plain("KeyQ", "a"), {'a'}},
    {"ctrl+a", ctrl("KeyA", "a"), {1}},
    {"ctrl+z", ctrl("KeyZ", "z"), {26}},
    {"ctrl+y", ctrl("KeyY", "y"), {25}},
    {"ctrl+shift+z is redo", ctrl_shift("KeyZ", "Z"), {25}},
    {"ctrl+shift+c", ctrl_shift("KeyC", "C"), {3}},
    {"ctrl+q on azerty", ctrl("KeyA", "q"), {17}},
    {"ctrl+z on qwertz (the y key's place)", ctrl("KeyY", "z"), {26}},
    {"ctrl+z on a cyrillic layout", ctrl("KeyZ", "\xd1\x8f"), {26}},
    {"ctrl+shift+z on a cyrillic layout", ctrl_shift("KeyZ", "\xd0\xaf"), {25}},
    {"ctrl+y on a cyrillic layout", ctrl("KeyY", "\xd0\xbd"), {25}},
    {"cyrillic letter without ctrl", plain("KeyZ", "\xd1\x8f"), {}},
    {"ctrl+comma on azerty (the m key's place)", ctrl("KeyM", ","), {}},
    {"ctrl+tab", ctrl("Tab", "Tab"), {9}},
    {"ctrl+digit", ctrl("Digit1", "1"), {}},
    {"altgr is a character", {"Digit2", "@", true, true, false, false}, {'@'}},
    {"alt+letter is the letter", alt("KeyX", "x"), {'x'}},
    {"keypad 8 without num lock", plain("Numpad8", "ArrowUp"), {0, 72}},
    {"keypad 8 with num lock", plain("Numpad8", "8"), {'8'}},
    {"keypad . without num lock", plain("NumpadDecimal", "Delete"), {0, 83}},
    {"keypad . with num lock", plain("NumpadDecimal", "."), {'.'}},
    {"alt+enter toggles fullscreen", alt("Enter", "Enter"), {}},
    {"alt+keypad enter too", alt("NumpadEnter", "Enter"), {}},
    {"meta combinations are the browser's", {"KeyC", "c", false, false, true, false}, {}},
    {"shift alone", plain("ShiftLeft", "Shift"), {}},
    {"dead key", plain("BracketLeft", "Dead"), {}},
    {"not ascii", plain("Semicolon", "\xc3\xa9"), {}},
    {"unknown key", plain("", "Unidentified"), {}},
};

TEST(web_keys, key_presses_give_bios_codes) {
    for (const key_case& c : key_cases) {
        // Filled with a value that no case expects, so a byte that is counted but never written
        // shows up. Two bytes hold the longest code.
        std::uint8_t out[2] = {0xEE, 0xEE};
        const std::size_t count = codes_for_browser_key(c.key, out);
        // Only the counted bytes are compared; with a count of 0 the list is empty, as the ignored
        // keys expect.
        EXPECT_EQ(codes(out, out + count), c.expected) << c.what;
    }
}

// In the page's text field, which keys leave their character to the field's input.
TEST(web_keys, text_keys_are_the_printable_characters) {
    // What the key means decides, not which key it is: Numpad8 is text as "8" but not as
    // "ArrowUp". Ctrl or meta alone takes a character away from the field, while ctrl with alt is
    // AltGr and leaves it there.
    const struct {
        const char* what;
        browser_key key;
        bool text;
    } cases[] = {
        {"letter", plain("KeyA", "a"), true},
        {"shifted letter", plain("KeyA", "A"), true},
        {"space", plain("Space", " "), true},
        {"keypad digit", plain("Numpad8", "8"), true},
        {"altgr character", {"Digit2", "@", true, true, false, false}, true},
        {"ctrl+z", ctrl("KeyZ", "z"), false},
        {"meta+c", {"KeyC", "c", false, false, true, false}, false},
        {"enter", plain("Enter", "Enter"), false},
        {"backspace", plain("Backspace", "Backspace"), false},
        {"f2", plain("F2", "F2"), false},
        {"keypad arrow", plain("Numpad8", "ArrowUp"), false},
        {"a soft keyboard's key", plain("", "Unidentified"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_browser_text_key(c.key), c.text) << c.what;
}

// Alt with either Enter key is the toggle, and ctrl held as well does not stop it. The key table
// above expects no codes for alt+enter, so the program does not also read an Enter when the screen
// is switched.
TEST(web_keys, alt_enter_is_the_fullscreen_toggle) {
    EXPECT_TRUE(is_browser_fullscreen_toggle(alt("Enter", "Enter")));
    EXPECT_TRUE(is_browser_fullscreen_toggle({"NumpadEnter", "Enter", true, true, false, false}));
    EXPECT_FALSE(is_browser_fullscreen_toggle(plain("Enter", "Enter")));
    EXPECT_FALSE(is_browser_fullscreen_toggle(ctrl("Enter", "Enter")));
    EXPECT_FALSE(is_browser_fullscreen_toggle(alt("KeyA", "a")));
}

}  // namespace
