// Conversions between numbers and texts used by the report, the status line and the prompts.
#pragma once

#include <cstdint>

#include "common/short_text.h"

// "0x" and exactly eight upper-case hexadecimal digits.
short_text hex_text(std::uint32_t value);

// The decimal form, with a minus sign for negative values.
short_text number_text(std::int32_t value);

// Leading blanks, then an optional sign and decimal digits, or "$" and
// hexadecimal digits, must make up the rest; anything else gives 0.
std::int32_t text_number(const short_text& text);
