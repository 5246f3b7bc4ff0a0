// Translation of SDL keyboard and mouse input into BIOS key codes and the
// mouse driver's readings.
#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

bool text_of_last_key_taken = false;
std::uint64_t button_held_until[3] = {0, 0, 0};

namespace {

enum class key_kind : std::uint8_t {
    character,   // one code
    extended,    // 0, then the code as scan code
    keypad,      // extended, but only without Num Lock (with it the digit comes as text)
};

struct key_entry {
    SDL_Scancode scancode;
    std::uint8_t code;
    key_kind kind;
};

// Every key that gives a code by itself; printable characters come from text input.
constexpr key_entry key_table[] = {
    {SDL_SCANCODE_BACKSPACE, 8, key_kind::character},
    {SDL_SCANCODE_TAB, 9, key_kind::character},
    {SDL_SCANCODE_RETURN, 13, key_kind::character},
    {SDL_SCANCODE_RETURN2, 13, key_kind::character},
    {SDL_SCANCODE_KP_ENTER, 13, key_kind::character},
    {SDL_SCANCODE_ESCAPE, 27, key_kind::character},
    {SDL_SCANCODE_F1, 59, key_kind::extended},
    {SDL_SCANCODE_F2, 60, key_kind::extended},
    {SDL_SCANCODE_F3, 61, key_kind::extended},
    {SDL_SCANCODE_F4, 62, key_kind::extended},
    {SDL_SCANCODE_F5, 63, key_kind::extended},
    {SDL_SCANCODE_F6, 64, key_kind::extended},
    {SDL_SCANCODE_F7, 65, key_kind::extended},
    {SDL_SCANCODE_F8, 66, key_kind::extended},
    {SDL_SCANCODE_F9, 67, key_kind::extended},
    {SDL_SCANCODE_F10, 68, key_kind::extended},
    {SDL_SCANCODE_F11, 133, key_kind::extended},
    {SDL_SCANCODE_F12, 134, key_kind::extended},
    {SDL_SCANCODE_HOME, 71, key_kind::extended},
    {SDL_SCANCODE_UP, 72, key_kind::extended},
    {SDL_SCANCODE_PAGEUP, 73, key_kind::extended},
    {SDL_SCANCODE_LEFT, 75, key_kind::extended},
    {SDL_SCANCODE_RIGHT, 77, key_kind::extended},
    {SDL_SCANCODE_END, 79, key_kind::extended},
    {SDL_SCANCODE_DOWN, 80, key_kind::extended},
    {SDL_SCANCODE_PAGEDOWN, 81, key_kind::extended},
    {SDL_SCANCODE_INSERT, 82, key_kind::extended},
    {SDL_SCANCODE_DELETE, 83, key_kind::extended},
    {SDL_SCANCODE_KP_7, 71, key_kind::keypad},
    {SDL_SCANCODE_KP_8, 72, key_kind::keypad},
    {SDL_SCANCODE_KP_9, 73, key_kind::keypad},
    {SDL_SCANCODE_KP_4, 75, key_kind::keypad},
    {SDL_SCANCODE_KP_6, 77, key_kind::keypad},
    {SDL_SCANCODE_KP_1, 79, key_kind::keypad},
    {SDL_SCANCODE_KP_2, 80, key_kind::keypad},
    {SDL_SCANCODE_KP_3, 81, key_kind::keypad},
    {SDL_SCANCODE_KP_0, 82, key_kind::keypad},
    {SDL_SCANCODE_KP_PERIOD, 83, key_kind::keypad},
};

}  // namespace

bool is_fullscreen_toggle(const SDL_KeyboardEvent& key) {
    const SDL_Scancode s = key.keysym.scancode;
    return (s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
}

std::size_t codes_for_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers,
                          std::uint8_t out[2]) {
    // Ctrl+letter by the letter the layout gives, or by the key's place on
    // a layout whose letters are not Latin; AltGr combinations are text.
    // Ctrl+Shift+Z is redo, as Ctrl+Y (25) is.
    const bool ctrl = (modifiers & KMOD_CTRL) && !(modifiers & (KMOD_ALT | KMOD_MODE));
    const bool other_script = symbol >= 128 && !(symbol & SDLK_SCANCODE_MASK);
    int letter = -1;
    if (symbol >= SDLK_a && symbol <= SDLK_z) letter = symbol - SDLK_a;
    else if (other_script && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) letter = scancode - SDL_SCANCODE_A;
    if (ctrl && letter >= 0) {
        const bool shift_z = letter == 'z' - 'a' && (modifiers & KMOD_SHIFT);
        out[0] = static_cast<std::uint8_t>(shift_z ? 25 : letter + 1);
        return 1;
    }
    for (const key_entry& entry : key_table) {
        if (entry.scancode != scancode) continue;
        switch (entry.kind) {
        case key_kind::character:
            out[0] = entry.code;
            return 1;
        case key_kind::keypad:
            if (modifiers & KMOD_NUM) return 0;
            [[fallthrough]];
        case key_kind::extended:
            out[0] = 0;
            out[1] = entry.code;
            return 2;
        }
    }
    return 0;
}

std::size_t codes_for_text(const char* text, std::uint8_t* out, std::size_t max) {
    std::size_t count = 0;
    for (const char* p = text; *p != '\0' && count < max; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes of multi-byte UTF-8 characters are all 128 or above.
        if (c >= 32 && c <= 126) out[count++] = c;
    }
    return count;
}

std::size_t codes_for_event(const SDL_Event& event, std::uint8_t out[max_event_codes]) {
    const bool text_taken = text_of_last_key_taken;
    text_of_last_key_taken = false;
    switch (event.type) {
    case SDL_KEYDOWN: {
        if (is_fullscreen_toggle(event.key)) return 0;
        const SDL_Keysym& k = event.key.keysym;
        const std::size_t count = codes_for_key(k.scancode, k.sym, k.mod, out);
        text_of_last_key_taken = count > 0;
        return count;
    }
    case SDL_TEXTINPUT:
        return text_taken ? 0 : codes_for_text(event.text.text, out, max_event_codes);
    default:
        return 0;
    }
}

void driver_position(float logical_x, float logical_y, std::int16_t& x, std::int16_t& y) {
    const float column = std::floor(logical_x * 640.0f / logical_width);
    const float row = std::floor(logical_y * 200.0f / logical_height);
    x = static_cast<std::int16_t>(std::clamp(column, 0.0f, 639.0f));
    y = static_cast<std::int16_t>(std::clamp(row, 0.0f, 199.0f));
}

namespace {

// The SDL buttons in the driver's bit order: bit 0 left, 1 right, 2 middle.
constexpr std::uint8_t driver_button_order[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};

}  // namespace

void note_button_press(std::uint8_t sdl_button, std::uint64_t now_ms) {
    for (int i = 0; i < 3; ++i)
        if (driver_button_order[i] == sdl_button) button_held_until[i] = now_ms + min_press_ms;
}

std::int16_t driver_buttons(std::uint32_t sdl_state, std::uint64_t now_ms) {
    std::int16_t mask = 0;
    for (int i = 0; i < 3; ++i) {
        if ((sdl_state & SDL_BUTTON(driver_button_order[i])) || now_ms < button_held_until[i])
            mask = static_cast<std::int16_t>(mask | (1 << i));
    }
    return mask;
}
