// The browser's key presses as BIOS key codes.
#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/input/bios_keys.h"

namespace {

// The character a key means, when that is one printable ASCII character.
bool printable_meaning(const char* key, std::uint8_t& code) {
    if (key[0] == '\0' || key[1] != '\0') return false;
    return codes_for_text(key, &code, 1) == 1;
}

bool is_enter(const char* code) { return std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0; }

}  // namespace

bool is_browser_fullscreen_toggle(const browser_key& key) { return key.alt && is_enter(key.code); }

std::size_t codes_for_browser_key(const browser_key& key, std::uint8_t out[2]) {
    if (key.meta || is_browser_fullscreen_toggle(key)) return 0;
    // Ctrl+letter by the letter the layout gives; Ctrl with Alt is AltGr,
    // whose combinations are characters.
    const bool ctrl_only = key.ctrl && !key.alt;
    std::uint8_t character = 0;
    const bool printable = printable_meaning(key.key, character);
    if (ctrl_only) {
        out[0] = printable ? ctrl_letter_code(character) : 0;
        if (out[0] != 0) return 1;
    }
    if (const bios_key* entry = bios_key_by_dom_code(key.code)) {
        const std::size_t count = bios_key_codes(*entry, printable, out);
        if (count > 0) return count;
    }
    if (ctrl_only || !printable) return 0;
    out[0] = character;
    return 1;
}
