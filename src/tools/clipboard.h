// The extent of the picture on the clipboard page, set by the copier and by
// opening a clipboard file; the paster reads it.
#pragma once

#include <cstdint>

extern std::int16_t clipboard_width;
extern std::int16_t clipboard_last_row;
