// Translation of SDL keyboard and mouse input into BIOS key codes and the
// mouse driver's readings.
#include "platform/sdl/sdl_input.h"

bool text_of_last_key_taken = false;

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
        out[0] = ctrl_letter_code(letter, modifiers & KMOD_SHIFT);
        return 1;
    }
    // SDL's scancodes are the keys' USB usages, by which the shared table is keyed.
    const bios_key* key = bios_key_by_usage(static_cast<std::uint16_t>(scancode));
    return key == nullptr ? 0 : bios_key_codes(*key, modifiers & KMOD_NUM, out);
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

namespace {

// The SDL buttons in the driver's bit order: bit 0 left, 1 right, 2 middle.
constexpr std::uint8_t driver_button_order[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};

}  // namespace

void note_button_press(std::uint8_t sdl_button, std::uint64_t now_ms) {
    for (int i = 0; i < 3; ++i)
        if (driver_button_order[i] == sdl_button) note_driver_button_press(i, now_ms);
}

std::int16_t driver_buttons(std::uint32_t sdl_state, std::uint64_t now_ms) {
    std::int16_t mask = 0;
    for (int i = 0; i < 3; ++i)
        if (sdl_state & SDL_BUTTON(driver_button_order[i])) mask = static_cast<std::int16_t>(mask | (1 << i));
    return driver_buttons_held(mask, now_ms);
}
