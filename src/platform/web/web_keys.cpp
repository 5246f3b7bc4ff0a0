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

// The letter (0..25) that Ctrl goes with: the one the key means, or, for a
// letter of another script, the Latin letter of the key's place; -1 for none.
int ctrl_letter(const browser_key& key) {
    const char c = key.key[0];
    if (c != '\0' && key.key[1] == '\0') {
        if (c >= 'a' && c <= 'z') return c - 'a';
        if (c >= 'A' && c <= 'Z') return c - 'A';
        return -1;
    }
    const bool other_script = static_cast<unsigned char>(c) >= 0x80;
    const char* place = key.code;
    if (other_script && std::strncmp(place, "Key", 3) == 0 && place[3] >= 'A' && place[3] <= 'Z' && place[4] == '\0')
        return place[3] - 'A';
    return -1;
}

bool is_enter(const char* code) { return std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0; }

}  // namespace

bool is_browser_fullscreen_toggle(const browser_key& key) { return key.alt && is_enter(key.code); }

bool is_browser_text_key(const browser_key& key) {
    std::uint8_t character = 0;
    return !key.meta && !(key.ctrl && !key.alt) && printable_meaning(key.key, character);
}

std::size_t codes_for_browser_key(const browser_key& key, std::uint8_t out[2]) {
    if (key.meta || is_browser_fullscreen_toggle(key)) return 0;
    // Ctrl+letter by the letter the layout gives; Ctrl with Alt is AltGr,
    // whose combinations are characters.
    const bool ctrl_only = key.ctrl && !key.alt;
    if (ctrl_only && ctrl_letter(key) >= 0) {
        out[0] = ctrl_letter_code(ctrl_letter(key), key.shift);
        return 1;
    }
    std::uint8_t character = 0;
    const bool printable = printable_meaning(key.key, character);
    if (const bios_key* entry = bios_key_by_dom_code(key.code)) {
        const std::size_t count = bios_key_codes(*entry, printable, out);
        if (count > 0) return count;
    }
    if (ctrl_only || !printable) return 0;
    out[0] = character;
    return 1;
}
