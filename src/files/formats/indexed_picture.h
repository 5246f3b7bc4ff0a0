// A decoded picture of any size in palette indexes, as the PNG decoders give
// it, and its placing on a page.
#pragma once

#include <cstdint>
#include <vector>

#include "vdu/pages.h"
#include "vdu/palette.h"

// A picture of any size: palette indexes in rows of `width`, and a palette
// of 6-bit components.
struct indexed_picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    palette_table palette{};
    bool cut = false;   // only the top-left part of a larger picture is here
};

// The top-left 320x200 part of picture on page, the rest of the page 0.
// True when the picture is larger than the page in either direction, or cut.
bool place_on_page(const indexed_picture& picture, page_handle page);
