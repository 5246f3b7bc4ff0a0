// The DAC widened to 8-bit components.
#include "platform/host/dac_colours.h"

// Packs each entry into one pixel: with shifts 16, 8 and 0, the components 63, 0, 32 become
// 0xFFFF0082. mask gathers the bits the components own, so its complement sets the others.
void widen_dac(const std::uint8_t dac[256][3], int red_shift, int green_shift, int blue_shift,
               std::uint32_t colours[256]) {
    const int shifts[3] = {red_shift, green_shift, blue_shift};
    for (int i = 0; i < 256; ++i) {
        std::uint32_t colour = 0;
        std::uint32_t mask = 0;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = dac[i][c] & 63u;
            colour |= ((v << 2) | (v >> 4)) << shifts[c];
            mask |= 0xFFu << shifts[c];
        }
        colours[i] = colour | ~mask;
    }
}
