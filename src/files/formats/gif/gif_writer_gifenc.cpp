// The GIF writer in the browser: the page's GIF encoder (kurel_gif.js, around
// an encoder from the npm registry) codes the frames; this side finds the
// rectangle where each frame shows differently from the one before, as cgif
// does natively, and hands over only that rectangle.
#include <algorithm>

#include "files/formats/gif_writer.h"
#include "files/formats/palette_file.h"

extern "C" {
// kurel_gif.js. Colour tables are 768 bytes of 8-bit components.
int kurel_gif_begin(int width, int height, const std::uint8_t* table, int animated);
int kurel_gif_frame(const std::uint8_t* pixels, int x, int y, int width, int height, const std::uint8_t* local_table,
                    int delay);
int kurel_gif_end();
int kurel_gif_pending();
void kurel_gif_take(std::uint8_t* out);
}

namespace {

bool started = false;
bool first_frame = true;
bool gif_animated = false;
int gif_width = 0, gif_height = 0;
palette_table global_palette{};
// The frame before, as indexes and the palette they were shown with.
std::vector<std::uint8_t> shown;
palette_table shown_palette{};
std::vector<std::uint8_t> rectangle;
std::vector<std::uint8_t> taken;

void widen(const palette_table& palette, std::uint8_t* table) {
    for (std::size_t i = 0; i < palette.size(); ++i) table[i] = widened_component(palette[i]);
}

// True when index a shown with palette pa looks like index b with pb.
bool same_colour(std::uint8_t a, const palette_table& pa, std::uint8_t b, const palette_table& pb) {
    for (int c = 0; c < 3; ++c)
        if (widened_component(pa[3 * a + c]) != widened_component(pb[3 * b + c])) return false;
    return true;
}

struct area {
    int x0, y0, x1, y1;   // inclusive; x1 < x0 when nothing differs
};

area changed_area(const std::uint8_t* pixels, const palette_table& palette) {
    area a{gif_width, gif_height, -1, -1};
    const bool same_palette = palette == shown_palette;
    for (int y = 0; y < gif_height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * gif_width;
        for (int x = 0; x < gif_width; ++x) {
            if (pixels[row + x] == shown[row + x] && same_palette) continue;
            if (same_colour(pixels[row + x], palette, shown[row + x], shown_palette)) continue;
            a.x0 = std::min(a.x0, x);
            a.x1 = std::max(a.x1, x);
            a.y0 = std::min(a.y0, y);
            a.y1 = y;
        }
    }
    return a;
}

}  // namespace

bool gif_begin(std::uint16_t width, std::uint16_t height, const palette_table& palette, bool animated) {
    taken.clear();
    started = false;
    if (width == 0 || height == 0) return false;
    gif_width = width;
    gif_height = height;
    gif_animated = animated;
    global_palette = palette;
    first_frame = true;
    std::uint8_t table[768];
    widen(palette, table);
    started = kurel_gif_begin(width, height, table, animated ? 1 : 0) != 0;
    return started;
}

bool gif_add_frame(const std::uint8_t* pixels, const palette_table& palette, std::uint16_t delay) {
    if (!started) return false;
    area a{0, 0, gif_width - 1, gif_height - 1};
    if (!first_frame) {
        a = changed_area(pixels, palette);
        if (a.x1 < a.x0) a = {0, 0, 0, 0};   // shows the same: one pixel stands for the frame
    }
    const int w = a.x1 - a.x0 + 1, h = a.y1 - a.y0 + 1;
    rectangle.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(a.y0 + y) * gif_width + a.x0, w,
                    rectangle.begin() + static_cast<std::ptrdiff_t>(y) * w);
    // The page's encoder gives the first frame the global table: a first
    // frame of another palette makes that palette the global one.
    if (first_frame) global_palette = palette;
    std::uint8_t table[768];
    const bool local = palette != global_palette;
    if (local) widen(palette, table);
    if (!kurel_gif_frame(rectangle.data(), a.x0, a.y0, w, h, local ? table : nullptr, gif_animated ? delay : 0)) {
        started = false;
        return false;
    }
    shown.assign(pixels, pixels + static_cast<std::size_t>(gif_width) * gif_height);
    shown_palette = palette;
    first_frame = false;
    const int pending = kurel_gif_pending();
    const std::size_t at = taken.size();
    taken.resize(at + static_cast<std::size_t>(pending));
    if (pending > 0) kurel_gif_take(taken.data() + at);
    return true;
}

bool gif_end() {
    if (!started) return false;
    started = false;
    if (!kurel_gif_end()) {
        taken.clear();
        return false;
    }
    const int pending = kurel_gif_pending();
    const std::size_t at = taken.size();
    taken.resize(at + static_cast<std::size_t>(pending));
    if (pending > 0) kurel_gif_take(taken.data() + at);
    return true;
}

void gif_take_bytes(std::vector<std::uint8_t>& out) {
    out.insert(out.end(), taken.begin(), taken.end());
    taken.clear();
}
