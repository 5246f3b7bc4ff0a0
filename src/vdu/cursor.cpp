// The mouse cursor: an arrow or a single dot, drawn plainly or XORed.
#include "vdu/cursor.h"

namespace {
constexpr int mask_columns = 5;
constexpr int mask_rows = 6;

constexpr std::uint8_t arrow_cursor[mask_rows][mask_columns] = {
    {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0},
    {1, 1, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0},
};
constexpr std::uint8_t dot_cursor[mask_rows][mask_columns] = {{1}};
}  // namespace

void draw_cursor(std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page) {
    const auto& mask = cursor_shape == 2 ? dot_cursor : arrow_cursor;
    for (int row = 0; row < mask_rows; ++row) {
        for (int col = 0; col < mask_columns; ++col) {
            int px = x + col, py = y + row;
            if (px < 0 || px > 319 || py < 0 || py > 199 || !mask[row][col]) continue;
            auto sx = static_cast<std::int16_t>(px), sy = static_cast<std::int16_t>(py);
            // XOR works on palette indexes, not on colours.
            std::uint8_t c = cursor_xor ? static_cast<std::uint8_t>(get_pixel(sx, sy, page) ^ colour) : colour;
            put_pixel(sx, sy, c, page);
        }
    }
}
