// The palette in force, the DAC and the UI colour roles; the built-in
// palettes themselves are tables in builtin_palettes.cpp.
#include "vdu/palette.h"

#include <cstdlib>

#include "platform/platform.h"

// Loads palettes into the DAC and finds the palette index that comes nearest to a wanted colour.
// select_palette stores a built-in table in current_palette and passes it to apply_palette, which
// writes the DAC and then refreshes the UI roles. That order matters, because nearest_colour
// searches the DAC and not current_palette. fade_out changes the DAC alone, so current_palette and
// the roles still describe the picture from before the fade.
palette_table current_palette{};

std::uint8_t ui_face = 24, ui_white = 15, ui_yellow = 14, ui_light_magenta = 13, ui_light_red = 12,
             ui_light_cyan = 11, ui_light_green = 10, ui_light_blue = 9, ui_light_gray = 7,
             ui_dark_gray = 8, ui_dark_yellow = 6, ui_magenta = 5, ui_red = 4, ui_cyan = 3,
             ui_green = 2, ui_blue = 1, ui_black = 0, ui_sky_blue = 9;

void read_dac(palette_table& buffer) {
    for (int i = 0; i < 256; ++i) {
        read_dac_entry(static_cast<std::uint8_t>(i), buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]);
    }
}

// Leaves current_palette as it is; a caller that wants the two to agree sets it as well.
void apply_palette(palette_table palette) {
    for (int i = 0; i < 256; ++i) {
        write_dac_entry(static_cast<std::uint8_t>(i), palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    }
    update_ui_colours();
}

void select_palette(int n) {
    current_palette = builtin_palette(n);
    apply_palette(current_palette);
}

std::uint8_t nearest_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    palette_table dac;
    read_dac(dac);
    int best = 0;
    // 189 is the largest distance between two 6-bit colours, so entry 0 is accepted whatever its
    // colour.
    int best_sum = 63 + 63 + 63;
    for (int i = 0; i < 256; ++i) {
        int ri = dac[3 * i], gi = dac[3 * i + 1], bi = dac[3 * i + 2];
        int s = std::abs(r - ri) + std::abs(g - gi) + std::abs(b - bi);
        // Equality admitted: among equally near entries the last one wins...
        if (s <= best_sum) {
            best = i;
            best_sum = s;
        }
        // ...but an exact match ends the search at its first occurrence.
        if (s == 0) break;
    }
    return static_cast<std::uint8_t>(best);
}

void update_ui_colours() {
    struct role {
        std::uint8_t* index;
        std::uint8_t r, g, b;
    };
    const role roles[] = {
        {&ui_face, 52, 52, 52},       {&ui_white, 63, 63, 63},     {&ui_yellow, 63, 63, 0},
        {&ui_light_magenta, 63, 0, 63}, {&ui_light_red, 63, 0, 0}, {&ui_light_cyan, 0, 63, 63},
        {&ui_light_green, 0, 63, 0},  {&ui_light_blue, 0, 0, 63},  {&ui_light_gray, 42, 42, 42},
        {&ui_dark_gray, 21, 21, 21},  {&ui_dark_yellow, 42, 42, 0}, {&ui_magenta, 42, 0, 42},
        {&ui_red, 42, 0, 0},          {&ui_cyan, 0, 42, 42},       {&ui_green, 0, 42, 0},
        {&ui_blue, 0, 0, 42},         {&ui_black, 0, 0, 0},        {&ui_sky_blue, 0, 31, 63},
    };
    // Roles may share an index when the palette has few distinct colours.
    for (const role& r : roles) *r.index = nearest_colour(r.r, r.g, r.b);
}

void fade_out(std::uint32_t delay) {
    palette_table dac;
    read_dac(dac);
    // Each level scales the saved copy, so rounding does not add up from step to step. A component
    // of 63 goes to 63 * 63 / 64 = 62 at the first level and to 0 at the last. The 64 waits make
    // the call block for about 64 times delay.
    for (int level = 63; level >= 0; --level) {
        for (int i = 0; i < 256; ++i) {
            write_dac_entry(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(dac[3 * i] * level / 64),
                            static_cast<std::uint8_t>(dac[3 * i + 1] * level / 64),
                            static_cast<std::uint8_t>(dac[3 * i + 2] * level / 64));
        }
        wait_ms(delay);
    }
}
