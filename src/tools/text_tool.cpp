// The text tool. After the press it is driven by the keyboard alone: the text
// is shown as it is typed, with a text cursor composed through backdrop_page so
// that the cursor never reaches stage_page or the picture. Esc ends it.
#include "tools/text_tool.h"

#include "common/short_text.h"
#include "platform/platform.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

namespace {

constexpr std::uint8_t key_backspace = 8;
constexpr std::uint8_t key_enter = 13;
constexpr std::uint8_t key_escape = 27;
// F1's scan code, and the semicolon: typing it anywhere in the entry discards the text.
constexpr std::uint8_t key_discard = 59;
constexpr int line_height = 6;

// Draws the text line by line, each line ending after a 13 or at the end;
// returns 6 times the number of lines drawn.
int draw_lines(const short_text& text, const stroke_record& record, std::uint8_t colour) {
    int lines = 0;
    std::size_t i = 0;
    while (i < text.length()) {
        short_text line;
        do {
            line.push_back(text[i]);
            ++i;
        } while (text[i - 1] != key_enter && i < text.length());
        draw_text(line, record.x, static_cast<std::int16_t>(record.y + line_height * lines), colour, frame_page);
        ++lines;
    }
    return line_height * lines;
}

int line_ends(const short_text& text) {
    int n = 0;
    for (std::size_t i = 0; i < text.length(); ++i) n += text[i] == key_enter;
    return n;
}

}  // namespace

void tool_text(stroke_record& record, std::uint8_t colour) {
    const int glyph_height = text_char_height(1);
    if (record.y + glyph_height > record.bottom) record.y = static_cast<std::int16_t>(record.bottom - glyph_height);
    short_text text;
    bool ended = false;
    while (!ended) {
        copy_page(stage_page, frame_page);
        const int offset = draw_lines(text, record, colour);
        copy_page(frame_page, backdrop_page);
        if (close_requested()) {
            ended = true;   // closing the window ends the text as Esc does
        } else if (key_waiting()) {
            const std::uint8_t key = next_key_code();
            if (key == key_backspace) {
                text.pop_back();
            } else if (key == key_enter) {
                // Only while the next line still fits above the drawing area's last row.
                if (record.y + offset + 1 + glyph_height < record.bottom) text.push_back(key_enter);
            } else if (key == key_escape) {
                ended = true;
            } else {
                // Every other code is a character, the 0 of an extended key included.
                text.push_back(key);
                if (key == key_discard) record.commit = false;
            }
        }
        const auto cursor_y = static_cast<std::int16_t>(record.y + line_height * line_ends(text));
        draw_line(static_cast<std::int16_t>(record.x - 2), cursor_y, static_cast<std::int16_t>(record.x - 2),
                  static_cast<std::int16_t>(cursor_y + 5), ui_white, backdrop_page);
        copy_page(backdrop_page, screen_page);
    }
    copy_page(frame_page, stage_page);
}
