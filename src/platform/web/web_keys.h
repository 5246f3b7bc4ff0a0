// Translation of the browser's key presses into BIOS key codes, by the key
// table the window backend uses too. Pure functions over the fields of a
// keydown event, so they are tested without a browser.
#pragma once

#include <cstddef>
#include <cstdint>

// What a keydown event tells about the key.
struct browser_key {
    const char* code;   // KeyboardEvent.code: the physical key ("F1", "KeyA", "Numpad8")
    const char* key;    // KeyboardEvent.key: what it means now ("F1", "a", "8", "ArrowUp")
    bool ctrl;
    bool alt;
    bool meta;
    bool shift;
};

// True for Alt+Enter, which toggles fullscreen and never reaches the program.
bool is_browser_fullscreen_toggle(const browser_key& key);

// True for a key press that means one printable character (no Ctrl without
// Alt, no meta key): in a text field the character comes as the field's
// input, as a soft keyboard's characters come, so the key itself gives nothing.
bool is_browser_text_key(const browser_key& key);

// The key codes one key press gives, as the BIOS would: the table's keys
// (Backspace, Tab, Enter, Esc, and 0 then the scan code for F1-F12, the
// arrows and the other extended keys), Ctrl+letter 1..26 (by the letter the
// layout gives, or by the key's place on a layout whose letters are not
// Latin; Ctrl+Shift+Z is redo, 25, as Ctrl+Y), and printable ASCII
// characters from the key's meaning. A keypad key gives its extended code
// while it means a movement (Num Lock off) and its digit otherwise. Keys
// with the meta key held, and everything else, give nothing. Returns the
// number of codes written to out (0..2).
std::size_t codes_for_browser_key(const browser_key& key, std::uint8_t out[2]);
