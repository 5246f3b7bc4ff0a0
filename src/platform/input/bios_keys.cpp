// The key table and the character rules of bios_keys.h.
#include "platform/input/bios_keys.h"

#include <cstring>

namespace {

// Every key that gives a code by itself; printable characters come from text.
constexpr bios_key key_table[] = {
    {0x2A, "Backspace", 8, key_kind::character},
    {0x2B, "Tab", 9, key_kind::character},
    {0x28, "Enter", 13, key_kind::character},
    {0x9E, nullptr, 13, key_kind::character},   // the second Return of some keyboards
    {0x58, "NumpadEnter", 13, key_kind::character},
    {0x29, "Escape", 27, key_kind::character},
    {0x3A, "F1", 59, key_kind::extended},
    {0x3B, "F2", 60, key_kind::extended},
    {0x3C, "F3", 61, key_kind::extended},
    {0x3D, "F4", 62, key_kind::extended},
    {0x3E, "F5", 63, key_kind::extended},
    {0x3F, "F6", 64, key_kind::extended},
    {0x40, "F7", 65, key_kind::extended},
    {0x41, "F8", 66, key_kind::extended},
    {0x42, "F9", 67, key_kind::extended},
    {0x43, "F10", 68, key_kind::extended},
    {0x44, "F11", 133, key_kind::extended},
    {0x45, "F12", 134, key_kind::extended},
    {0x4A, "Home", 71, key_kind::extended},
    {0x52, "ArrowUp", 72, key_kind::extended},
    {0x4B, "PageUp", 73, key_kind::extended},
    {0x50, "ArrowLeft", 75, key_kind::extended},
    {0x4F, "ArrowRight", 77, key_kind::extended},
    {0x4D, "End", 79, key_kind::extended},
    {0x51, "ArrowDown", 80, key_kind::extended},
    {0x4E, "PageDown", 81, key_kind::extended},
    {0x49, "Insert", 82, key_kind::extended},
    {0x4C, "Delete", 83, key_kind::extended},
    {0x5F, "Numpad7", 71, key_kind::keypad},
    {0x60, "Numpad8", 72, key_kind::keypad},
    {0x61, "Numpad9", 73, key_kind::keypad},
    {0x5C, "Numpad4", 75, key_kind::keypad},
    {0x5E, "Numpad6", 77, key_kind::keypad},
    {0x59, "Numpad1", 79, key_kind::keypad},
    {0x5A, "Numpad2", 80, key_kind::keypad},
    {0x5B, "Numpad3", 81, key_kind::keypad},
    {0x62, "Numpad0", 82, key_kind::keypad},
    {0x63, "NumpadDecimal", 83, key_kind::keypad},
};

}  // namespace

// Searches from the top and returns a pointer into the constant table, valid for the whole run and
// not to be freed.
const bios_key* bios_key_by_usage(std::uint16_t usage) {
    for (const bios_key& key : key_table)
        if (key.usage == usage) return &key;
    return nullptr;
}

// The match is exact, including letter case, and dom_code must not be null. Entries without a name
// are passed over before strcmp, so the second Return can be found by its usage alone.
const bios_key* bios_key_by_dom_code(const char* dom_code) {
    for (const bios_key& key : key_table)
        if (key.dom_code != nullptr && std::strcmp(key.dom_code, dom_code) == 0) return &key;
    return nullptr;
}

// F1 gives 0, 59. Numpad7 gives 0, 71, the same as Home, or nothing while the keypad gives digits.
// Only as many bytes of out as the returned count are written.
std::size_t bios_key_codes(const bios_key& key, bool keypad_gives_digits, std::uint8_t out[2]) {
    switch (key.kind) {
    case key_kind::character:
        out[0] = key.code;
        return 1;
    case key_kind::keypad:
        // Leaves before out is touched; otherwise the key goes on as an extended one.
        if (keypad_gives_digits) return 0;
        [[fallthrough]];
    case key_kind::extended:
        out[0] = 0;
        out[1] = key.code;
        return 2;
    }
    // Reached only when kind holds a value outside the enumeration.
    return 0;
}

// The index is not checked, so the caller must keep it within 0..25. The letter c, index 2, gives
// 3 with or without Shift; z alone gives 26.
std::uint8_t ctrl_letter_code(int letter, bool shift) {
    constexpr int z = 'z' - 'a';
    constexpr std::uint8_t redo = 25;
    return letter == z && shift ? redo : static_cast<std::uint8_t>(letter + 1);
}

// Copies byte by byte and writes no terminator, so the returned count is the only mark of the end.
// A text of a, é and b gives two codes, since both bytes of é are dropped. Once max codes are
// written the rest of the text is ignored, and a max of 0 writes nothing.
std::size_t codes_for_text(const char* text, std::uint8_t* out, std::size_t max) {
    std::size_t count = 0;
    for (const char* p = text; *p != '\0' && count < max; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes of multi-byte UTF-8 characters are all 128 or above.
        if (c >= 32 && c <= 126) out[count++] = c;
    }
    return count;
}
