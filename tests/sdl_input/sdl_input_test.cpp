// The window's input translation: SDL keys and text to BIOS key codes, the
// pointer to the driver's 640x200, SDL buttons to the driver's mask.
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using codes = std::vector<std::uint8_t>;

// Checks how SDL keys, text, pointer positions and buttons turn into the codes and masks of a BIOS
// keyboard and a mouse driver. Tables of cases drive the larger tests, and a failed row prints its
// name or input. Single keys and texts go straight to their translators, while sequences pass
// through codes_for_event, where one event can affect the next. That memory,
// text_of_last_key_taken, and the button times in button_held_until outlive a test, so they are
// reset before use.
struct key_case {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode symbol;
    std::uint16_t modifiers;
    codes expected;
};

// Scancode is the key's place and symbol is what the layout puts there, so the layout rows let the
// two differ. Ctrl with a letter gives its number in the alphabet, a = 1 to z = 26, except that
// Ctrl+Shift+Z gives the 25 of Ctrl+Y. Keys without a character give two bytes, 0 and then a scan
// code, as F1 gives 0, 59. An empty list means that the press itself gives no code; for the rows
// marked as text, the character comes with a separate text event.
const key_case key_cases[] = {
    {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, {8}},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, {9}},
    {"shift+tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, {9}},
    {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, {13}},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, {13}},
    {"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, {27}},
    {"ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, {1}},
    {"ctrl+z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, {26}},
    {"ctrl+shift+c", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, {3}},
    // The letter the layout gives counts, not the key's position.
    {"ctrl+q on azerty", SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL, {17}},
    {"altgr is no ctrl", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, {}},
    {"ctrl+digit", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, {}},
    // Undo and redo: Ctrl+Z 26, Ctrl+Y and Ctrl+Shift+Z 25, whatever locks are on.
    {"ctrl+z with caps lock", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_CAPS, {26}},
    {"ctrl+z with num lock", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_NUM, {26}},
    {"ctrl+y", SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL | KMOD_NUM | KMOD_CAPS, {25}},
    {"ctrl+shift+z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, {25}},
    {"ctrl+right shift+z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_RSHIFT | KMOD_CAPS, {25}},
    {"ctrl+shift+y", SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, {25}},
    {"ctrl+z on qwertz (the y key's place)", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, {26}},
    {"ctrl+y on qwertz (the z key's place)", SDL_SCANCODE_Z, SDLK_y, KMOD_LCTRL, {25}},
    // A layout without Latin letters (Cyrillic ya on the z key): by the key's place.
    {"ctrl+z on a cyrillic layout", SDL_SCANCODE_Z, 0x044F, KMOD_LCTRL, {26}},
    {"ctrl+shift+z on a cyrillic layout", SDL_SCANCODE_Z, 0x042F, KMOD_LCTRL | KMOD_LSHIFT, {25}},
    {"ctrl+y on a cyrillic layout", SDL_SCANCODE_Y, 0x043D, KMOD_LCTRL, {25}},
    {"cyrillic letter without ctrl (text)", SDL_SCANCODE_Z, 0x044F, KMOD_NONE, {}},
    // A character of the Latin script on another key keeps no ctrl code of its place.
    {"ctrl+comma on azerty (the m key's place)", SDL_SCANCODE_M, SDLK_COMMA, KMOD_LCTRL, {}},
    {"ctrl+o-umlaut (not a letter key's place)", SDL_SCANCODE_SEMICOLON, 0xF6, KMOD_LCTRL, {}},
    {"ctrl+altgr+z is text", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_RALT, {}},
    {"f1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, {0, 59}},
    {"f2", SDL_SCANCODE_F2, SDLK_F2, KMOD_NONE, {0, 60}},
    {"f3", SDL_SCANCODE_F3, SDLK_F3, KMOD_NONE, {0, 61}},
    {"f4", SDL_SCANCODE_F4, SDLK_F4, KMOD_NONE, {0, 62}},
    {"f5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, {0, 63}},
    {"f6", SDL_SCANCODE_F6, SDLK_F6, KMOD_NONE, {0, 64}},
    {"f7", SDL_SCANCODE_F7, SDLK_F7, KMOD_NONE, {0, 65}},
    {"f8", SDL_SCANCODE_F8, SDLK_F8, KMOD_NONE, {0, 66}},
    {"f9", SDL_SCANCODE_F9, SDLK_F9, KMOD_NONE, {0, 67}},
    {"f10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, {0, 68}},
    {"f11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, {0, 133}},
    {"f12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, {0, 134}},
    {"home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, {0, 71}},
    {"up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, {0, 72}},
    {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, {0, 73}},
    {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, {0, 75}},
    {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, {0, 77}},
    {"end", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, {0, 79}},
    {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, {0, 80}},
    {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
    {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, {0, 82}},
    {"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, {0, 83}},
    {"shift+up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, {0, 72}},
    {"keypad 8 without num lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, {0, 72}},
    {"keypad . without num lock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, {0, 83}},
    {"keypad 8 with num lock (text)", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, {}},
    {"letter (text)", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {}},
    {"shifted letter (text)", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, {}},
    {"space (text)", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, {}},
    {"shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {}},
};

TEST(sdl_input, key_presses_give_bios_codes) {
    for (const key_case& c : key_cases) {
        // No row expects 0xEE, so a count larger than the number of bytes really written shows up
        // as a mismatch. Two bytes are enough for the longest code a key gives.
        std::uint8_t out[2] = {0xEE, 0xEE};
        const std::size_t count = codes_for_key(c.scancode, c.symbol, c.modifiers, out);
        // Building a list from the first count bytes compares length and content at once.
        EXPECT_EQ(codes(out, out + count), c.expected) << c.what;
    }
}

// The text is UTF-8, as SDL delivers it, and the expected codes are what remains after filtering.
struct text_case {
    const char* text;
    codes expected;
};

// 32 and 126 are the two ends of printable ASCII, and 127 lies just past them. In the last row all
// three bytes of the euro sign must go without taking a neighbour along. Its escape ends before
// the y because y is no hex digit; a letter from a to f there would be read as part of the escape.
const text_case text_cases[] = {
    {"a", {'a'}},
    {"Z", {'Z'}},
    {" ", {32}},
    {"~", {126}},
    {";<=>", {';', '<', '=', '>'}},
    {"\x7f", {}},
    {"\t\r", {}},
    {"\xc3\xa9", {}},            // e acute: not ASCII
    {"x\xe2\x82\xacy", {'x', 'y'}},   // the euro sign between two letters
};

TEST(sdl_input, text_gives_printable_ascii_only) {
    for (const text_case& c : text_cases) {
        std::uint8_t out[max_event_codes];
        const std::size_t count = codes_for_text(c.text, out, max_event_codes);
        EXPECT_EQ(codes(out, out + count), c.expected) << c.text;
    }
}

// Builds a key press as SDL would send it; repeat marks the presses that a held key produces.
// Fields not set here stay zero.
SDL_Event key_down(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers, bool repeat = false) {
    SDL_Event e {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = symbol;
    e.key.keysym.mod = modifiers;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event text_input(const char* text) {
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    // Copying one byte less than the array holds keeps its last zero as the terminator, so a
    // longer text is cut.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// For events whose type alone matters to the test; their other fields are zero.
SDL_Event of_type(std::uint32_t type) {
    SDL_Event e {};
    e.type = type;
    return e;
}

// Feeds the events in order and joins their codes, so a row can state the whole outcome of a
// sequence in one list.
codes codes_of_events(const std::vector<SDL_Event>& events) {
    // Without this reset a row could depend on the one before it. The row with Enter alone ends on
    // a key that gave a code, and the text "ab" that opens the next row could then be dropped as
    // belonging to that key.
    text_of_last_key_taken = false;
    codes all;
    for (const SDL_Event& e : events) {
        // codes_for_event is given no size, so the buffer must have room for max_event_codes.
        std::uint8_t out[max_event_codes];
        const std::size_t count = codes_for_event(e, out);
        all.insert(all.end(), out, out + count);
    }
    return all;
}

struct sequence_case {
    const char* what;
    std::vector<SDL_Event> events;
    codes expected;
};

// A key that gave a code uses up the text directly after it: Ctrl+A and then "a" give just 1. An
// event in between ends this, so Esc, a key release and "q" give 27 and 'q'. A key that gave
// nothing leaves its text alone, which is why Tab, the X key and "x" give 9 and 'x'. Repeats count
// as new presses.
TEST(sdl_input, one_press_gives_one_key) {
    const sequence_case cases[] = {
        {"letter: the key gives nothing, its text the character",
         {key_down(SDL_SCANCODE_A, SDLK_a, KMOD_NONE), text_input("a")}, {'a'}},
        {"ctrl+letter: a text that follows is not a second key",
         {key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), text_input("a")}, {1}},
        {"f1 with a stray text", {key_down(SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE), text_input(";")}, {0, 59}},
        {"tab then a letter typed at once",
         {key_down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE), key_down(SDL_SCANCODE_X, SDLK_x, KMOD_NONE),
          text_input("x")},
         {9, 'x'}},
        {"a text after another event is taken",
         {key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE), of_type(SDL_KEYUP), text_input("q")}, {27, 'q'}},
        {"held key repeats as the BIOS does",
         {key_down(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE), key_down(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, true)},
         {0, 80, 0, 80}},
        {"alt+enter toggles fullscreen and gives nothing",
         {key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)}, {}},
        {"keypad alt+enter too", {key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT)}, {}},
        {"enter alone is a key", {key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE)}, {13}},
        {"several characters of one text", {text_input("ab")}, {'a', 'b'}},
        {"mouse and window events give nothing", {of_type(SDL_MOUSEMOTION), of_type(SDL_WINDOWEVENT)}, {}},
    };
    for (const sequence_case& c : cases) EXPECT_EQ(codes_of_events(c.events), c.expected) << c.what;
}

// Either Enter key with either Alt toggles; Enter with Ctrl and Alt with a letter do not. The
// sequence test above checks that such a press gives no code as well.
TEST(sdl_input, alt_enter_is_the_fullscreen_toggle) {
    EXPECT_TRUE(is_fullscreen_toggle(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT).key));
    EXPECT_TRUE(is_fullscreen_toggle(key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT).key));
    EXPECT_FALSE(is_fullscreen_toggle(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL).key));
    EXPECT_FALSE(is_fullscreen_toggle(key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LALT).key));
}

struct position_case {
    float logical_x, logical_y;
    std::int16_t x, y;
};

// x is doubled and y multiplied by 200 / 240, then the fraction is dropped and the result limited
// to 0..639 and 0..199. So y = 1.19 gives 0.99 and row 0, and y = 6 gives row 5. The row with y =
// 1.2 sits right where 0 turns into 1, so a different order of arithmetic could change it through
// rounding.
TEST(sdl_input, pointer_maps_to_the_driver_range_clamped) {
    // Logical coordinates are 320x240 (the 4:3 picture); the driver's are 640x200.
    const position_case cases[] = {
        {0.0f, 0.0f, 0, 0},
        {0.49f, 1.19f, 0, 0},
        {0.5f, 1.2f, 1, 1},
        {160.0f, 120.0f, 320, 100},
        {319.99f, 239.99f, 639, 199},
        {320.0f, 240.0f, 639, 199},      // the far edge of the picture
        {-12.0f, -30.0f, 0, 0},          // in the letterbox left of and above the picture
        {400.0f, 1000.0f, 639, 199},     // past it
        {1.0f, 6.0f, 2, 5},
    };
    for (const position_case& c : cases) {
        // -1 is outside the driver's range, so an output left unset fails the comparison.
        std::int16_t x = -1, y = -1;
        driver_position(c.logical_x, c.logical_y, x, y);
        EXPECT_EQ(x, c.x) << c.logical_x;
        EXPECT_EQ(y, c.y) << c.logical_y;
    }
}

// A window pixel moves the pointer by 2/3 of a driver column or 5/18 of a driver row. Both steps
// are below one, so no position may be skipped: window columns 0, 1 and 2 give 0, 0 and 1.
TEST(sdl_input, a_960x720_window_covers_every_driver_position) {
    // At the default size each window pixel is a third of a logical pixel.
    std::vector<bool> x_seen(640), y_seen(200);
    for (int wx = 0; wx < 960; ++wx) {
        std::int16_t x, y;
        // The division has to be in floating point. Whole numbers would give logical columns 0, 0,
        // 0, 1, and doubling those would never reach an odd driver column.
        driver_position(wx / 3.0f, 0, x, y);
        // The vector does not check its index, so this relies on driver_position keeping x within
        // 0..639.
        x_seen[x] = true;
    }
    for (int wy = 0; wy < 720; ++wy) {
        std::int16_t x, y;
        driver_position(0, wy / 3.0f, x, y);
        y_seen[y] = true;
    }
    for (int x = 0; x < 640; ++x) EXPECT_TRUE(x_seen[x]) << x;
    for (int y = 0; y < 200; ++y) EXPECT_TRUE(y_seen[y]) << y;
}

// The driver's bits are left 1, right 2 and middle 4, whereas SDL has middle before right, so the
// state cannot be passed through unchanged.
struct button_case {
    std::uint32_t sdl_state;
    std::int16_t mask;
};

TEST(sdl_input, buttons_give_the_driver_mask) {
    const button_case cases[] = {
        {0, 0},
        {SDL_BUTTON_LMASK, 1},
        {SDL_BUTTON_RMASK, 2},
        {SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 3},
        {SDL_BUTTON_MMASK, 4},
        {SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK, 7},
        {SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK, 0},
    };
    // A press still held over from another test would add its bit to the masks below.
    for (auto& until : button_held_until) until = 0;
    // The second argument is the current time in milliseconds; with the hold times cleared, its
    // value does not affect the result.
    for (const button_case& c : cases) EXPECT_EQ(driver_buttons(c.sdl_state, 1000), c.mask) << c.sdl_state;
}

// A press noted at 1000 counts as held up to, but not including, 1000 + min_press_ms, so a click
// that starts and ends between two polls is still seen. One millisecond before the end the held
// right button (2) joins the left one that is really down (1) to give 3. From the end on, the SDL
// state alone decides.
TEST(sdl_input, a_short_click_is_seen_for_a_while) {
    // Starts with no button held, so that the right button noted next is the only one.
    for (auto& until : button_held_until) until = 0;
    note_button_press(SDL_BUTTON_RIGHT, 1000);
    note_button_press(SDL_BUTTON_X1, 1000);    // no driver button: ignored
    // Released already, but still reported as held...
    EXPECT_EQ(driver_buttons(0, 1000), 2);
    EXPECT_EQ(driver_buttons(SDL_BUTTON_LMASK, 1000 + min_press_ms - 1), 3);
    // ...until the shortest press has passed.
    EXPECT_EQ(driver_buttons(0, 1000 + min_press_ms), 0);
    EXPECT_EQ(driver_buttons(SDL_BUTTON_MMASK, 1000 + min_press_ms), 4);
}

}  // namespace
