/*
 * Checks number and text conversions in both directions, including the 32-bit limits, and the
 * length limit of short_text when strings are joined.
 */
#include <gtest/gtest.h>

#include "services/text_conversions.h"

namespace {

TEST(TextConversions, HexText) {
    EXPECT_EQ(hex_text(0), "0x00000000");
    EXPECT_EQ(hex_text(255), "0x000000FF");
    EXPECT_EQ(hex_text(0xDEADBEEF), "0xDEADBEEF");
}

TEST(TextConversions, NumberText) {
    EXPECT_EQ(number_text(0), "0");
    EXPECT_EQ(number_text(312), "312");
    EXPECT_EQ(number_text(-5), "-5");
    // The literal 2147483648 does not fit an int, so the lowest value is written as a subtraction.
    EXPECT_EQ(number_text(-2147483647 - 1), "-2147483648");
}

TEST(TextConversions, TextNumber) {
    struct parse_case {
        const char* text;
        std::int32_t value;
    };
    // Leading spaces are accepted, but a trailing space, a stray letter or a value beyond 32 bits
    // gives 0.
    const parse_case cases[] = {
        {" 12", 12}, {"12a", 0}, {"", 0},   {"a", 0},     {"-5", -5},   {"+7", 7},       {"$ff", 255},
        {"$FF", 255}, {"$", 0},  {"-", 0}, {"  ", 0},    {"300", 300}, {"12 ", 0},      {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"99999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(text_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(ShortText, JoiningCutsAt255) {
    short_text t;
    // 250 + 10 characters lose the last five, so index 254 holds the fifth digit, '4'.
    for (int i = 0; i < 250; ++i) t.push_back('x');
    short_text joined = t + "0123456789";
    EXPECT_EQ(joined.length(), 255u);
    EXPECT_EQ(joined[254], '4');
}

}  // namespace
