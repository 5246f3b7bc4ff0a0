// The keyboard as the BIOS reports it, shared by the window and the browser
// backends: one table of the keys that give a code by themselves, named both
// by their USB usage (what SDL's scancodes are) and by the name a browser
// gives the same physical key, plus the rules for Ctrl+letter and printable
// characters. Nothing here depends on any backend's library.
#pragma once

#include <cstddef>
#include <cstdint>

enum class key_kind : std::uint8_t {
    character,   // one code
    extended,    // 0, then the code as scan code
    keypad,      // extended, but only while the keypad gives no digits (Num Lock off)
};

struct bios_key {
    std::uint16_t usage;    // USB keyboard usage, as SDL_Scancode numbers it
    const char* dom_code;   // the browser's KeyboardEvent.code, or nullptr when it has none
    std::uint8_t code;
    key_kind kind;
};

// The table entry of a key, or nullptr for a key that gives no code by
// itself (letters, digits and other printable keys give their text).
const bios_key* bios_key_by_usage(std::uint16_t usage);
const bios_key* bios_key_by_dom_code(const char* dom_code);

// The codes of a key of the table: 1 code, or 0 and the scan code; none for
// a keypad key while the keypad gives digits. Returns how many (0..2).
std::size_t bios_key_codes(const bios_key& key, bool keypad_gives_digits, std::uint8_t out[2]);

// Ctrl with the letter of index 0..25 (a..z) gives 1..26, except that
// Ctrl+Shift+Z gives 25, the code of Ctrl+Y: both are redo.
std::uint8_t ctrl_letter_code(int letter, bool shift);

// The codes of the printable ASCII characters (32..126) of a UTF-8 text;
// every other character is dropped. Returns the number written (at most max).
std::size_t codes_for_text(const char* text, std::uint8_t* out, std::size_t max);
