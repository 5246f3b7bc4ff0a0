// Whole-number enlargement of the picture for sharp scaling.
#include "platform/sdl/picture_scaling.h"

#include <cmath>
#include <cstring>

void letterbox_area(int output_width, int output_height, int& width, int& height) {
    // SDL's own arithmetic for a logical size (single-precision floats,
    // the short side rounded down), so the area is where it draws.
    const float want = 320.0f / 240.0f;
    const float real = static_cast<float>(output_width) / static_cast<float>(output_height);
    width = output_width;
    height = output_height;
    if (std::fabs(want - real) < 0.0001f) return;
    if (want > real) {
        height = static_cast<int>(std::floor(240.0f * (static_cast<float>(output_width) / 320.0f)));
    } else {
        width = static_cast<int>(std::floor(320.0f * (static_cast<float>(output_height) / 240.0f)));
    }
}

scale_factors sharp_factors(int area_width, int area_height, int max_width, int max_height) {
    scale_factors f;
    f.across = area_width > picture_width ? (area_width + picture_width - 1) / picture_width : 1;
    f.down = area_height > picture_height ? (area_height + picture_height - 1) / picture_height : 1;
    if (max_width > 0 && f.across * picture_width > max_width) f.across = max_width / picture_width;
    if (max_height > 0 && f.down * picture_height > max_height) f.down = max_height / picture_height;
    if (f.across < 1) f.across = 1;
    if (f.down < 1) f.down = 1;
    return f;
}

void expand_picture(const std::uint8_t* picture, const std::uint32_t colours[256], scale_factors f,
                    std::uint8_t* pixels, int pitch) {
    const std::size_t row_bytes = static_cast<std::size_t>(picture_width) * f.across * 4;
    for (int y = 0; y < picture_height; ++y) {
        std::uint8_t* first = pixels + static_cast<std::ptrdiff_t>(y) * f.down * pitch;
        auto* out = reinterpret_cast<std::uint32_t*>(first);
        const std::uint8_t* source = picture + y * picture_width;
        if (f.across == 1) {
            for (int x = 0; x < picture_width; ++x) out[x] = colours[source[x]];
        } else {
            for (int x = 0; x < picture_width; ++x) {
                const std::uint32_t colour = colours[source[x]];
                for (int k = 0; k < f.across; ++k) *out++ = colour;
            }
        }
        // The other rows of the block are copies of the first.
        for (int k = 1; k < f.down; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitch, first, row_bytes);
    }
}
