// The runner's picture files: shots of the display and dumps of pages. They
// are written with ordinary I/O, beside the program's own file services, so a
// simulated full disk never refuses them.
#pragma once

#include <cstdint>
#include <string>

// A 6-bit DAC component widened to 8 bits, as the window shows it.
constexpr std::uint8_t widened_component(std::uint8_t v) {
    return static_cast<std::uint8_t>(((v & 63) << 2) | ((v & 63) >> 4));
}

// A 320x200 8-bit RGB PNG of display (64000 indexes) through dac (768 bytes).
bool write_png_shot(const std::string& path, const std::uint8_t* display, const std::uint8_t* dac);

// The 64000 bytes of page followed by the 768 bytes of palette: the .raw shot
// of the display and DAC, and the dump of a page with current_palette.
bool write_page_and_palette(const std::string& path, const std::uint8_t* page, const std::uint8_t* palette);
