// Display memory and the DAC of platform.h, shared by the window and the browser.
#include "platform/host/screen_memory.h"

namespace host_screen {

std::uint8_t display[display_bytes];
std::uint8_t dac[256][3];
bool dac_colours_stale = true;
bool display_stale = false;

}  // namespace host_screen

using namespace host_screen;

std::uint8_t* display_memory() { return display; }

void display_memory_changed() { display_stale = true; }

void write_dac_entry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The DAC keeps the low 6 bits of each component.
    dac[index][0] = r & 63;
    dac[index][1] = g & 63;
    dac[index][2] = b & 63;
    dac_colours_stale = true;
    display_stale = true;
}

void read_dac_entry(std::uint8_t index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    r = dac[index][0];
    g = dac[index][1];
    b = dac[index][2];
}
