// Conversions between numbers and texts used by the report, the status line and the prompts.
#include "services/text_conversions.h"

// The shifts run 28, 24, down to 0, so the highest digit comes first and leading zeros stay: 0x1A0
// gives "0x000001A0".
short_text hex_text(std::uint32_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    short_text text("0x");
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(static_cast<std::uint8_t>(digits[(value >> shift) & 15]));
    return text;
}

short_text number_text(std::int32_t value) {
    char reversed[12];
    int count = 0;
    // Work in 64 bits so the most negative value has a magnitude.
    std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    // Digits come out lowest first, so -305 is stored as 5, 0, 3 and read backwards after the
    // minus sign. Testing at the end lets zero still produce one digit.
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    short_text text;
    if (value < 0) text.push_back('-');
    while (count > 0) text.push_back(static_cast<std::uint8_t>(reversed[--count]));
    return text;
}

std::int32_t text_number(const short_text& text) {
    std::size_t i = 0, n = text.length();
    while (i < n && text[i] == ' ') ++i;
    if (i == n) return 0;
    if (text[i] == '$') {
        ++i;
        if (i == n) return 0;
        std::uint64_t value = 0;
        for (; i < n; ++i) {
            std::uint8_t c = text[i];
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            // One bad character rejects the whole text, a trailing blank included.
            if (digit < 0) return 0;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Hexadecimal numbers take the whole 32 bits, as two's complement.
            if (value > 0xFFFFFFFFu) return 0;
        }
        // "$FFFFFFFF" comes back as -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
        if (i == n) return 0;
    }
    std::int64_t value = 0;
    for (; i < n; ++i) {
        std::uint8_t c = text[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        // The limit is one above the largest positive result because the sign is applied only
        // after the loop: "-2147483648" is accepted, while the same digits without the minus pass
        // here and become 0 below. Checking at each digit also keeps long texts from overflowing
        // the 64-bit value.
        if (value > 2147483648LL) return 0;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return 0;
    return static_cast<std::int32_t>(value);
}
