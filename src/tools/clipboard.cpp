// The extent of the picture on the clipboard page.
#include "tools/clipboard.h"

std::int16_t clipboard_width = 0;
std::int16_t clipboard_last_row = 0;
