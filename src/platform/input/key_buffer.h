// The BIOS keyboard buffer, as the window and the browser backends keep it:
// a ring of key codes that the backend fills from its key events and the
// program empties one code at a time.
#pragma once

#include <cstddef>
#include <cstdint>

// Appends the codes of one key, or none of them when the buffer is full (as
// the BIOS drops a key it has no room for), so a 0 never loses its scan code.
void put_key_codes(const std::uint8_t* codes, std::size_t count);

bool key_codes_waiting();

// Takes the oldest code; only when key_codes_waiting().
std::uint8_t take_key_code();
