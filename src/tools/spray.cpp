// The spray. Each pass draws at most one dot: a random offset inside a
// quarter circle of radius spray_size sampled at whole degrees, mirrored at
// random into one of the four quadrants. The dots accumulate.
#include "tools/spray.h"

#include <cmath>

#include "panel/tool_settings.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "vdu/pages.h"

namespace {

// The order of the random numbers matters: rx, ry, then for each passing
// angle a sign for y and, when the row is inside the drawing area, one for x.
void spray_dot(const stroke_record& record, std::uint8_t colour) {
    const int s = spray_size;
    const std::int16_t cx = mouse_column(), cy = mouse_y();
    const auto rx = static_cast<std::int16_t>(random_below(spray_size));
    const auto ry = static_cast<std::int16_t>(random_below(spray_size));
    for (std::int16_t theta = 0; theta <= 90; ++theta) {
        const double t = degrees_to_radians(theta);
        if (!(rx < s * std::cos(t) && ry < s * std::sin(t))) continue;
        const std::int16_t sy = random_sign(ry);
        if (cy + sy <= record.bottom) {
            const std::int16_t sx = random_sign(rx);
            put_pixel(static_cast<std::int16_t>(cx + sx), static_cast<std::int16_t>(cy + sy), colour, frame_page);
            return;
        }
    }
}

}  // namespace

double degrees_to_radians(std::int16_t degrees) { return degrees * 3.142 / 180.0; }

std::int16_t random_sign(std::int16_t n) { return random_below(2) == 1 ? static_cast<std::int16_t>(-n) : n; }

void tool_spray(stroke_record& record, std::uint8_t colour) {
    seed_random();
    do {
        copy_page(stage_page, frame_page);
        spray_dot(record, colour);
        if (mouse_buttons() == 3) record.commit = false;
        copy_page(frame_page, stage_page);
        copy_page(frame_page, screen_page);
    } while (mouse_down());
    copy_page(frame_page, stage_page);
}
