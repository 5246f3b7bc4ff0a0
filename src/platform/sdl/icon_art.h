// The program's icon: a framed canvas holding a grid of colour cells,
// crossed by a brush stroke. Drawn in memory, so the build can write it as
// a PNG for the desktop and the window can show it in its title bar.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

constexpr int icon_size = 64;

struct icon_rgba {
    std::uint8_t r, g, b, a;
};

inline void fill_icon(std::vector<icon_rgba>& icon, int x1, int y1, int x2, int y2, icon_rgba c) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) icon[y * icon_size + x] = c;
}

// A colour of the hue circle, 0..1 around it, at full saturation.
inline icon_rgba icon_hue(double h) {
    const double x = h * 6.0;
    auto channel = [x](double centre) {
        double d = std::fabs(std::fmod(x - centre + 9.0, 6.0) - 3.0);
        double v = std::clamp(d - 1.0, 0.0, 1.0);
        return static_cast<std::uint8_t>(std::lround(v * 255.0));
    };
    return {channel(3.0), channel(1.0), channel(5.0), 255};
}

// The icon, icon_size x icon_size pixels, row by row.
inline std::vector<icon_rgba> draw_icon() {
    std::vector<icon_rgba> icon(icon_size * icon_size, icon_rgba{0, 0, 0, 0});
    // Raised gray frame around a black canvas, as the program's own boxes look.
    fill_icon(icon, 2, 2, 61, 61, {170, 170, 170, 255});
    fill_icon(icon, 2, 2, 61, 3, {255, 255, 255, 255});
    fill_icon(icon, 2, 2, 3, 61, {255, 255, 255, 255});
    fill_icon(icon, 2, 60, 61, 61, {85, 85, 85, 255});
    fill_icon(icon, 60, 2, 61, 61, {85, 85, 85, 255});
    fill_icon(icon, 7, 7, 56, 56, {0, 0, 0, 255});
    // Four rows of six colour cells: hues, each row darker than the one above.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            icon_rgba c = icon_hue(col / 6.0);
            const double shade = 1.0 - row * 0.22;
            c = {static_cast<std::uint8_t>(c.r * shade), static_cast<std::uint8_t>(c.g * shade),
                 static_cast<std::uint8_t>(c.b * shade), 255};
            fill_icon(icon, 9 + col * 8, 9 + row * 8, 14 + col * 8, 14 + row * 8, c);
        }
    }
    // A brush stroke from the lower left: a yellow band with a white core.
    for (int pass = 0; pass < 2; ++pass) {
        const int radius2 = pass == 0 ? 9 : 2;
        const icon_rgba colour = pass == 0 ? icon_rgba {255, 220, 0, 255} : icon_rgba {255, 255, 255, 255};
        for (int t = 0; t <= 400; ++t) {
            const double s = t / 400.0;
            const int cx = static_cast<int>(10 + s * 44);
            const int cy = static_cast<int>(53 - s * 12 - std::sin(s * 3.14159) * 6);
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (dx * dx + dy * dy <= radius2 && x >= 7 && x <= 56 && y >= 7 && y <= 56)
                        icon[y * icon_size + x] = colour;
                }
        }
    }
    return icon;
}
