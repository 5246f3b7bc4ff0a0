// The GIF writer natively, through cgif: its frame-difference option codes
// only the rectangle where a frame shows differently from the one before,
// and its output goes through a callback into memory.
#include <cgif.h>

#include <cstring>

#include "files/formats/gif_writer.h"
#include "files/formats/palette_file.h"

namespace {

using colour_table = std::uint8_t[768];

CGIF* gif = nullptr;
std::vector<std::uint8_t> coded;
std::uint16_t gif_width = 0, gif_height = 0;
bool gif_animated = false;
palette_table global_palette{};
colour_table global_table;
// cgif codes a frame when the next one comes, so the local table of a frame
// must outlive one more call: two tables, used in turn.
colour_table local_tables[2];
int next_local_table = 0;

void widen(const palette_table& palette, colour_table& table) {
    for (std::size_t i = 0; i < palette.size(); ++i) table[i] = widened_component(palette[i]);
}

int append_bytes(void*, const std::uint8_t* data, const std::size_t n) {
    coded.insert(coded.end(), data, data + n);
    return CGIF_OK;
}

void drop_gif() {
    if (gif) cgif_close(gif);
    gif = nullptr;
}

}  // namespace

bool gif_begin(std::uint16_t width, std::uint16_t height, const palette_table& palette, bool animated) {
    drop_gif();
    coded.clear();
    if (width == 0 || height == 0) return false;
    gif_width = width;
    gif_height = height;
    gif_animated = animated;
    global_palette = palette;
    widen(palette, global_table);
    CGIF_Config config;
    std::memset(&config, 0, sizeof config);
    config.pGlobalPalette = global_table;
    config.numGlobalPaletteEntries = 256;
    config.attrFlags = animated ? CGIF_ATTR_IS_ANIMATED : 0;
    config.numLoops = CGIF_INFINITE_LOOP;
    config.width = width;
    config.height = height;
    config.pWriteFn = append_bytes;
    gif = cgif_newgif(&config);
    return gif != nullptr;
}

bool gif_add_frame(const std::uint8_t* pixels, const palette_table& palette, std::uint16_t delay) {
    if (!gif) return false;
    CGIF_FrameConfig frame;
    std::memset(&frame, 0, sizeof frame);
    frame.pImageData = const_cast<std::uint8_t*>(pixels);
    frame.delay = gif_animated ? delay : 0;
    frame.genFlags = CGIF_FRAME_GEN_USE_DIFF_WINDOW;
    if (palette != global_palette) {
        colour_table& table = local_tables[next_local_table];
        next_local_table ^= 1;
        widen(palette, table);
        frame.attrFlags = CGIF_FRAME_ATTR_USE_LOCAL_TABLE;
        frame.pLocalPalette = table;
        frame.numLocalPaletteEntries = 256;
    }
    if (cgif_addframe(gif, &frame) != CGIF_OK) {
        drop_gif();
        return false;
    }
    return true;
}

bool gif_end() {
    if (!gif) return false;
    const bool finished = cgif_close(gif) == CGIF_OK;
    gif = nullptr;
    if (!finished) coded.clear();
    return finished;
}

void gif_take_bytes(std::vector<std::uint8_t>& out) {
    out.insert(out.end(), coded.begin(), coded.end());
    coded.clear();
}
