// A limit on the bytes the program's own files may take, for simulating a
// full disk. Only the headless runner sets it.
#pragma once

#include <cstdint>

// Every write fails once this many bytes have been written in all; a
// negative limit (the default) means no limit.
void set_write_budget(std::int64_t bytes);
