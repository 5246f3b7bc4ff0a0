// The map: the 293 screen rectangles on which the whole control panel is laid out.
#include "panel/map.h"

#include <array>

std::int16_t map_count = 0;

namespace {

constexpr int map_entries = 293;

// The colour grid: 32 columns by 8 rows of 5x5 cells from (7, 155), index 0 top left.
constexpr int grid_left = 7, grid_top = 155, grid_cell = 5, grid_columns = 32, grid_rows = 8;

struct map_table {
    std::int16_t count;
    std::array<map_rect, map_entries + 1> entries;   // entry 0 unused
};

constexpr map_table make_map() {
    map_table m{};
    m.count = map_entries;
    for (int n = 1; n <= 256; ++n) {
        int c = (n - 1) % grid_columns, r = (n - 1) / grid_columns;
        int x1 = grid_left + grid_cell * c, y1 = grid_top + grid_cell * r;
        m.entries[n] = {std::int16_t(x1), std::int16_t(y1), std::int16_t(x1 + grid_cell - 1),
                        std::int16_t(y1 + grid_cell - 1)};
    }
    // The tool buttons for tools 1..22, one row of 13x12 buttons.
    for (int n = 257; n <= 278; ++n) {
        int x1 = 7 + 14 * (n - 257);
        m.entries[n] = {std::int16_t(x1), 139, std::int16_t(x1 + 12), 150};
    }
    constexpr map_rect rest[] = {
        {170, 155, 183, 166},   // 279 left-colour box
        {185, 155, 198, 166},   // 280 right-colour box
        {170, 169, 198, 179},   // 281 "save"
        {170, 182, 198, 192},   // 282 "open"
        {203, 155, 229, 166},   // 283 reserved
        {231, 155, 257, 166},   // 284 reserved
        {259, 155, 285, 166},   // 285 reserved
        {287, 155, 313, 166},   // 286 "pal"
        {203, 169, 229, 179},   // 287 reserved
        {231, 169, 257, 179},   // 288 reserved
        {259, 169, 285, 179},   // 289 reserved
        {287, 169, 313, 179},   // 290 "blur"
        {203, 182, 313, 192},   // 291 status box
        {6, 154, 167, 195},     // 292 frame around the colour grid
        {0, 136, 319, 199},     // 293 the whole panel
    };
    for (int i = 0; i < 15; ++i) m.entries[279 + i] = rest[i];
    return m;
}

constexpr map_table map = make_map();

}  // namespace

std::int16_t map_count_word() { return map.count; }

void map_rect_of(int n, map_rect& rect) { rect = map.entries[n]; }

// The cells touch and never overlap, so the cell follows from the offsets.
int colour_cell_at(std::int16_t x, std::int16_t y) {
    const int dx = x - grid_left, dy = y - grid_top;
    if (dx < 0 || dy < 0 || dx >= grid_cell * grid_columns || dy >= grid_cell * grid_rows) return 0;
    return 1 + dx / grid_cell + grid_columns * (dy / grid_cell);
}

bool point_in_rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t px,
                   std::int16_t py) {
    return x1 <= px && px <= x2 && y1 <= py && py <= y2;
}

map_rect map_entry(int n) {
    map_rect r{};
    map_rect_of(n, r);
    return r;
}
