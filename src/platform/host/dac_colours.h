// The DAC as a screen shows it: 6-bit components widened to 8 bits as
// (v << 2) | (v >> 4), packed into the 32-bit pixels of the window's texture
// or the browser's canvas.
#pragma once

#include <cstdint>

// Fills colours with the 256 DAC entries widened, each component shifted to
// its place in the pixel, and every other bit (alpha) set.
void widen_dac(const std::uint8_t dac[256][3], int red_shift, int green_shift, int blue_shift,
               std::uint32_t colours[256]);
