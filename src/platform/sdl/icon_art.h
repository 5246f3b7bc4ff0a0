// The program's icon: a framed canvas holding a grid of colour cells,
// crossed by a brush stroke. Drawn in memory at any size, so the build can
// write it as PNGs for the desktop and the window can show it in its title
// bar.
//
// The drawing is laid out on a grid of 64 units. Each pixel of an icon of
// `size` pixels is the average of 4x4 samples of that layout, so edges that
// fall between pixels are shaded instead of jagged, and at 64, 128, 256 the
// rectangles stay exactly on pixel boundaries.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The size of the window's title-bar icon.
constexpr int icon_size = 64;

struct icon_rgba {
    std::uint8_t r, g, b, a;
};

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

// The brush stroke's centre line at s in 0..1, in layout units.
inline void icon_stroke_point(double s, double& x, double& y) {
    x = 10.5 + s * 44;
    y = 53.5 - s * 12 - std::sin(s * 3.14159) * 6;
}

// Squared distance from (x, y) to the stroke's centre line, a chain of
// straight pieces.
inline double icon_stroke_distance2(double x, double y) {
    constexpr int pieces = 48;
    static const std::vector<double> points = [] {
        std::vector<double> p(2 * (pieces + 1));
        for (int k = 0; k <= pieces; ++k) icon_stroke_point(static_cast<double>(k) / pieces, p[2 * k], p[2 * k + 1]);
        return p;
    }();
    double best = 1e9;
    for (int k = 0; k < pieces; ++k) {
        const double ax = points[2 * k], ay = points[2 * k + 1];
        const double dx = points[2 * k + 2] - ax, dy = points[2 * k + 3] - ay;
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
        best = std::min(best, ex * ex + ey * ey);
    }
    return best;
}

// The layout's colour at the point (x, y), in units of the 64-unit grid.
inline icon_rgba icon_colour_at(double x, double y) {
    auto inside = [x, y](double x1, double y1, double x2, double y2) {
        return x >= x1 && x < x2 && y >= y1 && y < y2;
    };
    if (!inside(2, 2, 62, 62)) return {0, 0, 0, 0};
    if (!inside(7, 7, 57, 57)) {
        // Raised gray frame around the canvas, as the program's own boxes look;
        // the shadow takes the two corners where it meets the light edge.
        if (inside(2, 60, 62, 62) || inside(60, 2, 62, 62)) return {85, 85, 85, 255};
        if (inside(2, 2, 62, 4) || inside(2, 2, 4, 62)) return {255, 255, 255, 255};
        return {170, 170, 170, 255};
    }
    // A brush stroke from the lower left: a yellow band with a white core.
    if (y > 30) {
        const double d2 = icon_stroke_distance2(x, y);
        if (d2 <= 2.1 * 2.1) return {255, 255, 255, 255};
        if (d2 <= 3.1 * 3.1) return {255, 220, 0, 255};
    }
    // Four rows of six colour cells: hues, each row darker than the one above.
    const int col = static_cast<int>((x - 9) / 8), row = static_cast<int>((y - 9) / 8);
    if (x >= 9 && y >= 9 && col < 6 && row < 4 && x - 9 - col * 8 < 6 && y - 9 - row * 8 < 6) {
        const icon_rgba c = icon_hue(col / 6.0);
        const double shade = 1.0 - row * 0.22;
        return {static_cast<std::uint8_t>(c.r * shade), static_cast<std::uint8_t>(c.g * shade),
                static_cast<std::uint8_t>(c.b * shade), 255};
    }
    return {0, 0, 0, 255};
}

// The icon, size x size pixels, row by row, RGBA with straight alpha.
inline std::vector<icon_rgba> draw_icon(int size = icon_size) {
    constexpr int samples = 4;
    std::vector<icon_rgba> icon(static_cast<std::size_t>(size) * size);
    const double unit = 64.0 / (size * samples);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Sum the samples with premultiplied alpha, so that the
            // transparent border does not darken the edge pixels.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const icon_rgba c = icon_colour_at((px * samples + sx + 0.5) * unit, (py * samples + sy + 0.5) * unit);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            icon_rgba& out = icon[static_cast<std::size_t>(py) * size + px];
            out.a = static_cast<std::uint8_t>(std::lround(a / (samples * samples)));
            if (a > 0) {
                out.r = static_cast<std::uint8_t>(std::lround(r / a));
                out.g = static_cast<std::uint8_t>(std::lround(g / a));
                out.b = static_cast<std::uint8_t>(std::lround(b / a));
            } else {
                out.r = out.g = out.b = 0;
            }
        }
    return icon;
}
