// Display memory and the DAC as the window and the browser keep them: the
// program writes them through platform.h, and the backend shows them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace host_screen {

extern std::uint8_t display[display_bytes];
extern std::uint8_t dac[256][3];   // 6-bit components
extern bool dac_colours_stale;     // the DAC changed since the backend last widened it
extern bool display_stale;         // display memory or the DAC changed since last shown

}  // namespace host_screen
