// Draws the program's 64x64 icon and writes it as a PNG: a framed canvas
// holding a grid of colour cells, crossed by a brush stroke.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace {

constexpr int size = 64;

struct rgba {
    std::uint8_t r, g, b, a;
};

std::vector<rgba> icon(size * size, rgba {0, 0, 0, 0});

void fill(int x1, int y1, int x2, int y2, rgba c) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) icon[y * size + x] = c;
}

// A colour of the hue circle, 0..1 around it, at full saturation.
rgba hue(double h) {
    const double x = h * 6.0;
    auto channel = [x](double centre) {
        double d = std::fabs(std::fmod(x - centre + 9.0, 6.0) - 3.0);
        double v = std::clamp(d - 1.0, 0.0, 1.0);
        return static_cast<std::uint8_t>(std::lround(v * 255.0));
    };
    return {channel(3.0), channel(1.0), channel(5.0), 255};
}

void draw() {
    // Raised gray frame around a black canvas, as the program's own boxes look.
    fill(2, 2, 61, 61, {170, 170, 170, 255});
    fill(2, 2, 61, 3, {255, 255, 255, 255});
    fill(2, 2, 3, 61, {255, 255, 255, 255});
    fill(2, 60, 61, 61, {85, 85, 85, 255});
    fill(60, 2, 61, 61, {85, 85, 85, 255});
    fill(7, 7, 56, 56, {0, 0, 0, 255});
    // Four rows of six colour cells: hues, each row darker than the one above.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            rgba c = hue(col / 6.0);
            const double shade = 1.0 - row * 0.22;
            c = {static_cast<std::uint8_t>(c.r * shade), static_cast<std::uint8_t>(c.g * shade),
                 static_cast<std::uint8_t>(c.b * shade), 255};
            fill(9 + col * 8, 9 + row * 8, 14 + col * 8, 14 + row * 8, c);
        }
    }
    // A brush stroke from the lower left: a yellow band with a white core.
    for (int pass = 0; pass < 2; ++pass) {
        const int radius2 = pass == 0 ? 9 : 2;
        const rgba colour = pass == 0 ? rgba {255, 220, 0, 255} : rgba {255, 255, 255, 255};
        for (int t = 0; t <= 400; ++t) {
            const double s = t / 400.0;
            const int cx = static_cast<int>(10 + s * 44);
            const int cy = static_cast<int>(53 - s * 12 - std::sin(s * 3.14159) * 6);
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (dx * dx + dy * dy <= radius2 && x >= 7 && x <= 56 && y >= 7 && y <= 56)
                        icon[y * size + x] = colour;
                }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png\n");
        return 2;
    }
    draw();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return 1;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(&icon[y * size]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 ? 0 : 1;
}
