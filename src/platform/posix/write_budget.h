// A limit on the bytes the program's own files may take, for simulating a
// full disk. Only the headless runner sets it.
#pragma once

#include <cstddef>
#include <cstdint>

// Every write fails once this many bytes have been written in all; a
// negative limit (the default) means no limit.
void set_write_budget(std::int64_t bytes);

// Takes up to n bytes from what is left of the budget and returns how many
// may be written (n when there is no limit).
std::size_t take_write_budget(std::size_t n);
