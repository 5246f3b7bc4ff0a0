// The four built-in palettes: tables only, apart from the DAC, so that the
// picture decoders (and kurel-convert) can fill palettes from them too.
#include "vdu/palette.h"

namespace {

struct rgb {
    std::uint8_t r, g, b;
};

void set_entry(palette_table& p, int i, int r, int g, int b) {
    p[3 * i] = static_cast<std::uint8_t>(r);
    p[3 * i + 1] = static_cast<std::uint8_t>(g);
    p[3 * i + 2] = static_cast<std::uint8_t>(b);
}

// The nearest integer to 63j/15 (no quotient lies half-way), its half, and 32 + its half.
int ramp(int j) { return (126 * j + 15) / 30; }
int half(int j) { return ramp(j) / 2; }
int upper(int j) { return 32 + half(j); }

// The VGA's mode-13h default: the 16 text colours, a gray ramp, nine hue
// circles of 24 entries (three intensities, each in three saturations), black.
palette_table make_palette_1() {
    palette_table p{};
    for (int i = 0; i < 16; ++i) {
        int bright = (i & 8) ? 21 : 0;
        int r = ((i & 4) ? 42 : 0) + bright;
        int g = ((i & 2) ? 42 : 0) + bright;
        int b = ((i & 1) ? 42 : 0) + bright;
        if (i == 6) g = 21;   // brown, not dark yellow
        set_entry(p, i, r, g, b);
    }
    static constexpr int grays[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) set_entry(p, 16 + i, grays[i], grays[i], grays[i]);

    // Levels of each circle, from its lowest component to its full intensity.
    static constexpr int levels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    for (int circle = 0; circle < 9; ++circle) {
        const int* v = levels[circle];
        // Starting at blue, one component moves at a time: R up, B down, G up,
        // R down, B up, G down, four steps each.
        int c[3] = {v[0], v[0], v[4]};
        int level[3] = {0, 0, 4};
        static constexpr int moving[6] = {0, 2, 1, 0, 2, 1};
        static constexpr int direction[6] = {1, -1, 1, -1, 1, -1};
        int base = 32 + 24 * circle;
        for (int k = 0; k < 24; ++k) {
            set_entry(p, base + k, c[0], c[1], c[2]);
            int phase = k / 4;
            int m = moving[phase];
            level[m] += direction[phase];
            c[m] = v[level[m]];
        }
    }
    return p;   // 248..255 stay black
}

// Sixteen ramps of sixteen entries each.
palette_table make_palette_2() {
    palette_table p{};
    for (int k = 0; k < 16; ++k) {
        for (int j = 0; j < 16; ++j) {
            int f = 4 * j + 3, a = 2 * j + 1, t = 3 * j + 2, q = j;
            rgb c{};
            switch (k) {
                case 0: {
                    int v = 4 * j - 1;
                    c = j == 0 ? rgb{0, 0, 0} : j == 1 ? rgb{0, 3, 3} : rgb{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
                    break;
                }
                case 1: c = {0, 0, std::uint8_t(f)}; break;
                case 2: c = {0, std::uint8_t(f), 0}; break;
                case 3: c = {0, std::uint8_t(f), std::uint8_t(f)}; break;
                case 4: c = {std::uint8_t(f), 0, 0}; break;
                case 5: c = {std::uint8_t(f), 0, std::uint8_t(f)}; break;
                case 6: c = {std::uint8_t(f), std::uint8_t(a), 0}; break;
                case 7: c = {std::uint8_t(f), std::uint8_t(f), 0}; break;
                case 8: c = {std::uint8_t(a), std::uint8_t(f), std::uint8_t(f)}; break;
                case 9: c = {std::uint8_t(t), std::uint8_t(q), std::uint8_t(f)}; break;
                case 10: c = {std::uint8_t(a), std::uint8_t(q), std::uint8_t(f)}; break;
                case 11: c = {std::uint8_t(f), std::uint8_t(t), std::uint8_t(a)}; break;
                case 12: c = {std::uint8_t(a), std::uint8_t(f), std::uint8_t(t)}; break;
                case 13: c = {std::uint8_t(t), std::uint8_t(q), std::uint8_t(a)}; break;
                case 14: c = {std::uint8_t(f), std::uint8_t(f), std::uint8_t(t)}; break;
                default: c = {std::uint8_t(f), std::uint8_t(q), std::uint8_t(t)}; break;
            }
            set_entry(p, 16 * k + j, c.r, c.g, c.b);
        }
    }
    return p;
}

// Glowing ramps. Each segment names its three components by a code:
// 'r' ramp, 'h' half ramp, 'u' 32 + half ramp, 'F' full (63), '0' nothing.
palette_table make_palette_3() {
    struct segment {
        const char* components;
        int first_j, last_j;
    };
    static constexpr segment segments[] = {
        {"rh0", 0, 15}, {"Fuh", 0, 15}, {"FFu", 0, 15}, {"r0h", 1, 15}, {"Fhu", 0, 15},
        {"0rh", 1, 15}, {"hFu", 0, 15}, {"uFF", 0, 14}, {"hr0", 1, 15}, {"uFh", 0, 14},
        {"h0r", 1, 15}, {"uhF", 0, 14}, {"FuF", 0, 14}, {"0hr", 1, 15}, {"huF", 0, 14},
    };
    palette_table p{};
    int i = 0;
    for (const segment& s : segments) {
        for (int j = s.first_j; j <= s.last_j; ++j, ++i) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                switch (s.components[k]) {
                    case 'r': c[k] = ramp(j); break;
                    case 'h': c[k] = half(j); break;
                    case 'u': c[k] = upper(j); break;
                    case 'F': c[k] = 63; break;
                    default: c[k] = 0; break;
                }
            }
            set_entry(p, i, c[0], c[1], c[2]);
        }
    }
    for (int j = 0; j <= 25; ++j, ++i) {
        int v = (2 * (75 + 57 * j) + 25) / 50;   // nearest to 3 + 57j/25
        set_entry(p, i, v, v, v);
    }
    return p;
}

// Six hues, each from black to full and from full to white; a gray ramp; black.
palette_table make_palette_4() {
    static constexpr bool hue_has[6][3] = {
        {true, false, false}, {false, true, false}, {false, false, true},
        {true, true, false},  {true, false, true},  {false, true, true},
    };
    palette_table p{};
    for (int h = 0; h < 6; ++h) {
        for (int j = 0; j < 16; ++j) {
            int dark[3], light[3];
            for (int k = 0; k < 3; ++k) {
                dark[k] = hue_has[h][k] ? ramp(j) : 0;
                light[k] = hue_has[h][k] ? 63 : ramp(j);
            }
            set_entry(p, 32 * h + j, dark[0], dark[1], dark[2]);
            set_entry(p, 32 * h + 16 + j, light[0], light[1], light[2]);
        }
    }
    for (int j = 0; j < 32; ++j) {
        int v = (126 * j + 31) / 62;   // nearest to 63j/31
        set_entry(p, 192 + j, v, v, v);
    }
    return p;
}

const palette_table builtin_palettes[4] = {make_palette_1(), make_palette_2(), make_palette_3(),
                                           make_palette_4()};

}  // namespace

const palette_table& builtin_palette(int n) { return builtin_palettes[n - 1]; }
