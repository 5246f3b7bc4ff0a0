// A scratch page and helpers to list the pixels a drawing operation set.
#pragma once

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "vdu/pages.h"

using pixel_set = std::set<std::pair<int, int>>;

struct scratch_page {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(page_bytes, 0);
    page_handle page() { return bytes.data(); }

    // Every pixel that differs from the background colour.
    pixel_set pixels_not(std::uint8_t background) const {
        pixel_set set;
        for (int i = 0; i < page_bytes; ++i) {
            if (bytes[i] != background) set.insert({i % page_width, i / page_width});
        }
        return set;
    }
    std::uint8_t at(int x, int y) const { return bytes[x + page_width * y]; }
};

inline pixel_set rectangle_pixels(int x1, int y1, int x2, int y2) {
    pixel_set set;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) set.insert({x, y});
    return set;
}
