// Sharp scaling of the picture.
#include "platform/sdl/picture_scaling.h"

#include <cmath>
#include <cstring>

namespace {

// a and b mixed, b by weight / 256, each 8-bit channel apart.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    // The two weights always add up to 256, so mixing a colour with itself gives it back and the
    // shift by 8 is the whole division.
    const std::uint32_t keep = 256 - weight;
    // Red and blue share one multiplication: a channel's sum is at most 255 * 256 = 65280, which
    // fits in 16 bits, so blue never carries into red. The mask drops the fractions left below
    // each channel.
    const std::uint32_t red_blue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
    return 0xFF000000u | red_blue | green;
}

}  // namespace

void letterbox_area(int output_width, int output_height, int& width, int& height) {
    // SDL's own arithmetic for a logical size (single-precision floats,
    // the short side rounded down), so the area is where it draws.
    const float want = 320.0f / 240.0f;
    const float real = static_cast<float>(output_width) / static_cast<float>(output_height);
    width = output_width;
    height = output_height;
    if (std::fabs(want - real) < 0.0001f) return;
    // An output narrower than 4:3 keeps its width, a wider one its height: 1920x1080 gives
    // 1440x1080.
    if (want > real) {
        height = static_cast<int>(std::floor(240.0f * (static_cast<float>(output_width) / 320.0f)));
    } else {
        width = static_cast<int>(std::floor(320.0f * (static_cast<float>(output_height) / 240.0f)));
    }
}

picture_area centred_area(int output_width, int output_height) {
    picture_area area {0, 0, 0, 0};
    letterbox_area(output_width, output_height, area.width, area.height);
    // When the spare pixels are odd in number, the extra one falls to the right or at the bottom.
    area.x = (output_width - area.width) / 2;
    area.y = (output_height - area.height) / 2;
    return area;
}

void window_to_logical(int x, int y, int window_width, int window_height, int output_width, int output_height,
                       float& logical_x, float& logical_y) {
    const picture_area area = centred_area(output_width, output_height);
    // Window units and output pixels can differ, so the point is scaled to output pixels before
    // the bars are taken off. With a 960x540 window on a 1920x1080 output, x = 480 becomes pixel
    // 960, then (960 - 240) * 320 / 1440 = 160. Points on the bars are not clamped and come out
    // below 0 or past the far edge.
    const float pixel_x = static_cast<float>(x) * static_cast<float>(output_width) / static_cast<float>(window_width);
    const float pixel_y = static_cast<float>(y) * static_cast<float>(output_height) / static_cast<float>(window_height);
    logical_x = (pixel_x - static_cast<float>(area.x)) * 320.0f / static_cast<float>(area.width);
    logical_y = (pixel_y - static_cast<float>(area.y)) * 240.0f / static_cast<float>(area.height);
}

// Only screen pixels that straddle two picture pixels get a mix. For length 320 and count 480,
// repeat is 2: pixel 0 lies inside picture pixel 0, pixel 1 falls at 1.5 and becomes {0, 128}, and
// pixel 2 lies inside picture pixel 1.
void sharp_taps(int length, int count, std::vector<scale_tap>& taps) {
    // The whole-number enlargement: each picture pixel repeat times.
    const int repeat = count > length ? (count + length - 1) / length : 1;
    const int enlarged = length * repeat;
    taps.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The screen pixel's centre in the enlargement, and the two enlarged
        // pixels around it.
        double at = (i + 0.5) * enlarged / count - 0.5;
        if (at < 0) at = 0;
        const int left = static_cast<int>(at);
        const int right = left + 1 < enlarged ? left + 1 : left;
        const int weight = static_cast<int>(std::lround((at - left) * 256));
        scale_tap& tap = taps[static_cast<std::size_t>(i)];
        // A nonzero weight is stored only when right belongs to the next picture pixel, so a
        // reader may use first + 1 without passing the end.
        if (left / repeat == right / repeat || weight == 0) {
            tap = {static_cast<std::uint16_t>(left / repeat), 0};
        } else if (weight >= 256) {
            tap = {static_cast<std::uint16_t>(right / repeat), 0};
        } else {
            tap = {static_cast<std::uint16_t>(left / repeat), static_cast<std::uint16_t>(weight)};
        }
    }
}

void prepare_sharp_scaler(sharp_scaler& scaler, int width, int height) {
    scaler.width = width;
    scaler.height = height;
    sharp_taps(picture_width, width, scaler.columns);
    sharp_taps(picture_height, height, scaler.rows);
    // Holds the picture at its final width but still with its own number of rows, as scale_sharp
    // fills it.
    scaler.scaled_rows.resize(static_cast<std::size_t>(width) * picture_height);
}

void scale_sharp(sharp_scaler& scaler, const std::uint8_t* picture, const std::uint32_t colours[256],
                 std::uint8_t* pixels, int pitch) {
    const std::size_t width = static_cast<std::size_t>(scaler.width);
    for (int y = 0; y < picture_height; ++y) {
        const std::uint8_t* source = picture + y * picture_width;
        std::uint32_t* out = scaler.scaled_rows.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            const scale_tap tap = scaler.columns[x];
            // Colours are looked up before mixing, since a mean of two palette indices would be an
            // unrelated colour.
            const std::uint32_t colour = colours[source[tap.first]];
            out[x] = tap.weight == 0 ? colour : blend(colour, colours[source[tap.first + 1]], tap.weight);
        }
    }
    for (int y = 0; y < scaler.height; ++y) {
        const scale_tap tap = scaler.rows[static_cast<std::size_t>(y)];
        const std::uint32_t* upper = scaler.scaled_rows.data() + tap.first * width;
        // The pitch is in bytes and may exceed the row's own width, so the step is made on the
        // byte pointer.
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        if (tap.weight == 0) {
            std::memcpy(out, upper, width * sizeof(std::uint32_t));
        } else {
            const std::uint32_t* lower = upper + width;
            for (std::size_t x = 0; x < width; ++x) out[x] = blend(upper[x], lower[x], tap.weight);
        }
    }
}
