// One line of text in the built-in 5x5 font, on a 6-pixel advance, with no background.
#include "vdu/text.h"

#include "vdu/font.h"

// Draws a glyph by setting its ink cells through put_pixel, so text is clipped and the background
// shows between strokes. draw_text repeats this every 6 pixels: from x = 10, the third character
// starts at 22. With a font number other than 1 nothing is drawn.
void draw_char(std::uint8_t code, std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page) {
    if (font_number != 1) return;
    const std::uint8_t* glyph = &font_glyphs[25 * code];
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (glyph[5 * r + c]) {
                put_pixel(static_cast<std::int16_t>(x + c), static_cast<std::int16_t>(y + r), colour, page);
            }
        }
    }
}

void draw_text(const short_text& text, std::int16_t x, std::int16_t y, std::uint8_t colour, page_handle page) {
    for (std::size_t i = 0; i < text.length(); ++i) {
        draw_char(text[i], static_cast<std::int16_t>(x + 6 * static_cast<int>(i)), y, colour, page);
    }
}

std::uint8_t text_char_width(std::uint8_t font) { return font == 1 ? 5 : 0; }

std::uint8_t text_char_height(std::uint8_t font) { return font == 1 ? 5 : 0; }
