// A decoded picture of any size put on a page; apart from the decoders, so
// that a build without libpng (the browser's) has it too.
#include "files/formats/indexed_picture.h"

#include <algorithm>
#include <cstring>

bool place_on_page(const indexed_picture& picture, page_handle page) {
    std::memset(page, 0, page_bytes);
    const int columns = std::min(picture.width, int(page_width));
    for (int y = 0; y < picture.height && y < page_height; ++y)
        std::memcpy(page + y * page_width, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                    static_cast<std::size_t>(columns));
    return picture.cut || picture.width > page_width || picture.height > page_height;
}
