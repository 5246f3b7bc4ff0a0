/*
 * Checks the built-in palettes, the choice of the interface colours and the fade to black. Palette
 * 1 is compared with a data file entry by entry, the others by samples. Selecting or applying a
 * palette changes the global ui_ colours and the DAC, so the tests that read them first set a
 * palette of their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless_control.h"
#include "vdu/palette.h"

namespace {

std::array<int, 3> entry(const palette_table& p, int i) { return {p[3 * i], p[3 * i + 1], p[3 * i + 2]}; }

TEST(BuiltinPalettes, PaletteOneIsTheVgaDefault) {
    std::ifstream file(KUREL_SOURCE_DIR "/tests/unit/vdu/vga-default-palette.txt");
    ASSERT_TRUE(file) << "palette data file";
    std::string line;
    int checked = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int i, r, g, b;
        in >> i >> r >> g >> b;
        EXPECT_EQ(entry(builtin_palette(1), i), (std::array<int, 3>{r, g, b})) << "entry " << i;
        ++checked;
    }
    // A file cut short would pass the loop without a failure, so the number of entries is checked
    // too.
    EXPECT_EQ(checked, 256);
}

TEST(BuiltinPalettes, RuleSamples) {
    struct sample {
        int palette, index, r, g, b;
    };
    // Neighbouring samples pin where a run of shades ends: in palette 4 entry 207 is 30, 208 is
    // 33, 223 is 63 and 224 is back at 0.
    const sample samples[] = {
        {2, 0, 0, 0, 0},    {2, 1, 0, 3, 3},     {2, 2, 7, 7, 7},     {2, 15, 59, 59, 59},
        {2, 16, 0, 0, 3},   {2, 111, 63, 31, 0}, {2, 255, 63, 15, 47}, {3, 0, 0, 0, 0},
        {3, 15, 63, 31, 0}, {3, 16, 63, 32, 0},  {3, 93, 0, 63, 31},  {3, 139, 31, 63, 0},
        {3, 230, 3, 3, 3},  {3, 255, 60, 60, 60}, {4, 15, 63, 0, 0},  {4, 16, 63, 0, 0},
        {4, 31, 63, 63, 63}, {4, 111, 63, 63, 0}, {4, 112, 63, 63, 0}, {4, 113, 63, 63, 4}, {4, 192, 0, 0, 0},  {4, 193, 2, 2, 2},
        {4, 207, 30, 30, 30}, {4, 208, 33, 33, 33}, {4, 223, 63, 63, 63}, {4, 224, 0, 0, 0},
    };
    for (const auto& s : samples) {
        EXPECT_EQ(entry(builtin_palette(s.palette), s.index), (std::array<int, 3>{s.r, s.g, s.b}))
            << "palette " << s.palette << " entry " << s.index;
    }
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(entry(builtin_palette(n), 0), (std::array<int, 3>{0, 0, 0}));
}

TEST(UiColours, RolesOfPaletteOne) {
    select_palette(1);
    EXPECT_EQ(ui_face, 29);
    EXPECT_EQ(ui_white, 15);
    EXPECT_EQ(ui_yellow, 44);
    EXPECT_EQ(ui_light_gray, 7);
    EXPECT_EQ(ui_dark_gray, 8);
    EXPECT_EQ(ui_dark_yellow, 6);
    EXPECT_EQ(ui_black, 0);
    EXPECT_EQ(ui_sky_blue, 54);
}

TEST(UiColours, TieGoesToTheHigherIndex) {
    select_palette(3);
    EXPECT_EQ(ui_light_green, 139);
}

// All entries are equally far from a role that is not black, so the tie goes to the last one, 255.
// Black is matched exactly, and an exact match takes the first, 0.
TEST(UiColours, AllBlackPalette) {
    apply_palette(palette_table{});
    EXPECT_EQ(ui_black, 0);
    for (std::uint8_t role : {ui_face, ui_white, ui_yellow, ui_sky_blue, ui_dark_gray}) EXPECT_EQ(role, 255);
}

TEST(UiColours, ExactMatchTakesTheFirstDuplicate) {
    palette_table p{};
    for (int i : {40, 41, 200}) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = 63;
    apply_palette(p);
    // The rule for ties would give 200; an exact match takes the lowest index instead.
    EXPECT_EQ(nearest_colour(63, 63, 63), 40);
}

// The count of ticks has to start from zero, hence the reset before the fade. 64 levels of 10 ms
// at 70 ticks come to 44800.
TEST(FadeOut, WaitsItsDelayAfterEachOfTheSixtyFourLevels) {
    headless_reset();
    select_palette(1);
    fade_out(10);
    EXPECT_EQ(headless_clock_ticks(), 64u * 10 * 70);   // 70 ticks a millisecond
    palette_table dac;
    read_dac(dac);
    EXPECT_EQ(dac, palette_table{});
    headless_reset();
}

TEST(FadeOut, LeavesTheDacBlackAndThePaletteIntact) {
    select_palette(1);
    palette_table before = current_palette;
    fade_out(0);
    palette_table dac;
    read_dac(dac);
    EXPECT_EQ(dac, palette_table{});
    EXPECT_EQ(current_palette, before);
    // The fade darkens only the DAC, so applying current_palette again brings the colours back.
    apply_palette(current_palette);
    read_dac(dac);
    EXPECT_EQ(dac, before);
}

}  // namespace
