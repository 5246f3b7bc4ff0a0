// The blur. Each inner pixel becomes the mean of its four direct neighbours,
// its own value left out. The pass works in place, row by row from the top
// and left to right, so the left and upper neighbours are already blurred and
// the picture smears toward the right and downward. The border is never changed.
#include "tools/blur.h"

#include "vdu/pages.h"

void blur_canvas() {
    std::uint8_t* p = canvas_page;
    for (int y = 1; y <= page_height - 2; ++y) {
        std::uint8_t* row = p + y * page_width;
        for (int x = 1; x <= page_width - 2; ++x) {
            const unsigned sum = row[x + page_width] + row[x - 1] + row[x + 1] + row[x - page_width];
            row[x] = static_cast<std::uint8_t>(sum / 4);
        }
    }
}
