// The bevelled boxes with which the panel and every dialog draw their frames and buttons.
#include "panel/boxes.h"

#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

// The edges of r are inclusive. The outline lies one pixel outside them, so an outlined box also
// paints the ring of pixels around r, while one without it stays within r.
void bevel(const map_rect& r, std::uint8_t fill, bool outlined, bool sunken) {
    // Pressing a box only swaps the two edge colours; its fill and size stay the same.
    std::uint8_t lit = sunken ? ui_dark_gray : ui_face;
    std::uint8_t shaded = sunken ? ui_face : ui_dark_gray;
    fill_bar(r.x1, r.y1, r.x2, r.y2, fill, frame_page);
    if (outlined) {
        draw_rect(std::int16_t(r.x1 - 1), std::int16_t(r.y1 - 1), std::int16_t(r.x2 + 1), std::int16_t(r.y2 + 1),
                  ui_black, frame_page);
    }
    draw_line(r.x1, r.y1, r.x2, r.y1, lit, frame_page);
    draw_line(r.x1, r.y1, r.x1, r.y2, lit, frame_page);
    draw_line(r.x1, r.y2, r.x2, r.y2, shaded, frame_page);
    draw_line(r.x2, r.y1, r.x2, r.y2, shaded, frame_page);
    // The bottom-left and top-right corners belong to both a lit and a shaded edge, so they are
    // put after the lines, which would otherwise paint over them.
    put_pixel(r.x1, r.y2, ui_light_gray, frame_page);
    put_pixel(r.x2, r.y1, ui_light_gray, frame_page);
}

// The column at which a caption is centred; the halving of its width is unsigned.
std::int16_t caption_x(const map_rect& r, const short_text& caption) {
    unsigned width = 6u * static_cast<unsigned>(caption.length());
    // A character advances 6 pixels but its glyph is 5 wide, and the 1 added makes up for the
    // blank last column. "pal" between 287 and 313 is 18 wide and starts at 300 + 1 - 9 = 292, so
    // its glyphs fill 292 to 308, evenly about 300.
    return static_cast<std::int16_t>((r.x1 + r.x2) / 2 + 1 - static_cast<int>(width / 2));
}

}  // namespace

void draw_raised_box(const map_rect& rect, std::uint8_t fill) { bevel(rect, fill, true, false); }

void draw_caption_box(const map_rect& rect, const short_text& caption, std::uint8_t fill) {
    bevel(rect, fill, true, false);
    draw_text(caption, caption_x(rect, caption), std::int16_t((rect.y1 + rect.y2) / 2 - 2), ui_white, frame_page);
}

void draw_button_box(const map_rect& rect, std::uint8_t fill, bool sunken) { bevel(rect, fill, true, sunken); }

void draw_label_button(const map_rect& rect, std::uint8_t fill, std::uint8_t text_colour,
                       const short_text& caption, bool sunken) {
    bevel(rect, fill, true, sunken);
    // The caption keeps its row when the button is sunken; in draw_text_bevel it moves down by
    // one.
    draw_text(caption, caption_x(rect, caption), std::int16_t(rect.y1 + 3), text_colour, frame_page);
}

void draw_bevel(const map_rect& rect, std::uint8_t fill, bool sunken) { bevel(rect, fill, false, sunken); }

void draw_text_bevel(const map_rect& rect, std::uint8_t fill, std::uint8_t text_colour,
                     const short_text& caption, bool sunken) {
    bevel(rect, fill, false, sunken);
    draw_text(caption, caption_x(rect, caption), std::int16_t(rect.y1 + (sunken ? 4 : 3)), text_colour,
              frame_page);
}
