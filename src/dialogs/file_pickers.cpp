// The open, save and palette file pickers.
#include "dialogs/file_pickers.h"

#include "dialogs/directory_listing.h"
#include "panel/boxes.h"
#include "panel/map.h"
#include "platform/platform.h"
#include "services/mouse.h"
#include "vdu/palette.h"
#include "vdu/shapes.h"
#include "vdu/text.h"

const char* const save_formats[save_format_count] = {
    "K38 (kurel380 format)", "KR3 (kurel3 format)", "PCX (pc paintbrush format)",
    "RAW (raw file format)", "BIT (kurel3 clipboard)",
};

std::string_view format_code(int format_index) { return std::string_view(save_formats[format_index], 3); }

namespace {

enum class picker_kind { open, save, palette };

struct picker_state {
    picker_kind kind = picker_kind::open;
    short_text title;
    listing_state listing;
    std::int16_t x1 = 65, y1 = 30, w = 200;
    bool typed = false, dragging = false, done = false, result = false;
    int format_index = 0;   // save picker only, like the two flags after it
    bool drop_open = false, format_picked = false;
    // What the command appends to a name without any ".".
    const char* default_extension = ".K38";
};

struct picker_layout {
    std::int16_t x1, y1, x2, y2, cx;
    map_rect window, title_strip, drag_area, name_field, list, up_arrow, down_arrow, strip;
    map_rect format_field, format_button, drop_list, drop_up, drop_down, drop_strip;
    map_rect ok, cancel;
};

map_rect rect(int x1, int y1, int x2, int y2) {
    return {std::int16_t(x1), std::int16_t(y1), std::int16_t(x2), std::int16_t(y2)};
}

picker_layout layout_of(const picker_state& s) {
    picker_layout l{};
    const bool save = s.kind == picker_kind::save;
    const int x1 = s.x1, y1 = s.y1, x2 = x1 + s.w, y2 = y1 + (save ? 165 : 133);
    // The list and its arrows end higher in the save picker, above the format field.
    const int list_end = save ? y2 - 54 : y2 - 22;
    l.x1 = std::int16_t(x1);
    l.y1 = std::int16_t(y1);
    l.x2 = std::int16_t(x2);
    l.y2 = std::int16_t(y2);
    l.cx = std::int16_t((x1 + x2) / 2);
    l.window = rect(x1, y1, x2, y2);
    l.title_strip = rect(x1 + 2, y1 + 2, x2 - 2, y1 + 10);
    l.drag_area = rect(x1, y1, x2, y1 + 10);
    l.name_field = rect(x1 + 5, y1 + 15, x2 - 5, y1 + 23);
    l.list = rect(x1 + 5, y1 + 28, x2 - 15, list_end);
    l.up_arrow = rect(x2 - 15, y1 + 28, x2 - 5, y1 + 38);
    l.down_arrow = rect(x2 - 15, list_end - 10, x2 - 5, list_end);
    l.strip = rect(x2 - 15, y1 + 39, x2 - 5, list_end - 11);
    l.format_field = rect(x1 + 5, y2 - 49, x2 - 15, y2 - 39);
    l.format_button = rect(x2 - 15, y2 - 49, x2 - 5, y2 - 39);
    l.drop_list = rect(x1 + 5, y2 - 38, x2 - 15, y2 - 3);
    l.drop_up = rect(x2 - 14, y2 - 38, x2 - 4, y2 - 28);
    l.drop_down = rect(x2 - 14, y2 - 13, x2 - 4, y2 - 3);
    l.drop_strip = rect(x2 - 14, y2 - 27, x2 - 4, y2 - 14);
    l.ok = rect(l.cx - 70, y2 - 17, l.cx - 10, y2 - 7);
    l.cancel = rect(l.cx + 10, y2 - 17, l.cx + 70, y2 - 7);
    return l;
}

// Row i (1..13) of the file list, and row i (1..5) of the drop-down list.
map_rect list_row(const picker_layout& l, int i) {
    return rect(l.x1 + 7, l.y1 + 30 + 6 * (i - 1), l.x2 - 17, l.y1 + 36 + 6 * (i - 1));
}
map_rect drop_row(const picker_layout& l, int i) {
    return rect(l.x1 + 7, l.y2 - 36 + 6 * (i - 1), l.x2 - 17, l.y2 - 30 + 6 * (i - 1));
}

bool pointer_in(const map_rect& r) {
    return point_in_rect(r.x1, r.y1, r.x2, r.y2, static_cast<std::int16_t>(mouse_x() / 2), mouse_y());
}

// A button held over the control, and the control not blocked.
bool pressed(const map_rect& r, bool blocked) { return !blocked && mouse_down() && pointer_in(r); }

// The first characters of text that fit in width pixels of 6-pixel cells.
short_text cut_to(const short_text& text, int width) {
    std::size_t fits = width > 0 ? static_cast<std::size_t>(width / 6) : 0;
    return fits >= text.length() ? text : short_text(text.view().substr(0, fits));
}

void draw_arrow(const map_rect& r, std::uint8_t character, bool sunken) {
    short_text caption;
    caption.push_back(character);
    draw_text_bevel(r, ui_light_gray, ui_black, caption, sunken);
}

bool has_wild_card(const short_text& text) { return contains_char(text, '*') || contains_char(text, '?'); }

// The latest listing holds a file spelled exactly as the name the command
// will use: directory and name field, with its default extension when the
// two hold no ".". So "x" names no file "x" for a command that opens "x.K38".
bool lists_exact_name(const picker_state& s) {
    const listing_state& d = s.listing;
    const short_text used = with_default_extension(d.directory + d.text, s.default_extension);
    for (int i = 0; i < d.file_count; ++i)
        if (d.directory + file_names[i] == used) return true;
    return false;
}

// A name (no wild card) of an existing file is accepted as it is, even
// beside other-case spellings of it, which the listing shows too.
bool accepts(const picker_state& s) {
    if (!has_wild_card(s.listing.text) && lists_exact_name(s)) return true;
    return s.kind == picker_kind::save ? s.listing.file_count < 2 : s.listing.file_count == 1;
}

listing_variant variant_of(picker_kind kind) {
    switch (kind) {
        case picker_kind::save: return listing_variant::save;
        case picker_kind::palette: return listing_variant::palette;
        default: return listing_variant::open;
    }
}

void list_and_accept(picker_state& s) {
    list_files(s.listing, variant_of(s.kind));
    if (accepts(s)) {
        s.done = true;
        s.result = true;
        // A pattern that found one file names that file.
        if (s.kind != picker_kind::save && has_wild_card(s.listing.text)) s.listing.text = file_names[0];
    }
}

void draw_window(const picker_state& s, const picker_layout& l) {
    const bool save = s.kind == picker_kind::save;
    const bool list_blocked = save && s.drop_open;
    draw_raised_box(l.window, ui_light_gray);
    fill_bar(l.title_strip.x1, l.title_strip.y1, l.title_strip.x2, l.title_strip.y2, ui_sky_blue, frame_page);
    draw_text(s.title, std::int16_t(l.cx - 3 * static_cast<int>(s.title.length())), std::int16_t(l.y1 + 4),
              ui_white, frame_page);
    draw_caption_box(l.ok, "ok", ui_light_gray);
    draw_caption_box(l.cancel, "cancel", ui_light_gray);
    draw_arrow(l.up_arrow, 30, pressed(l.up_arrow, list_blocked));
    draw_arrow(l.down_arrow, 31, pressed(l.down_arrow, list_blocked));
    draw_bevel(l.list, ui_black, true);
    draw_bevel(l.name_field, ui_black, true);
    if (save) {
        draw_bevel(l.format_field, ui_black, true);
        draw_arrow(l.format_button, 31, pressed(l.format_button, list_blocked));
    }
    fill_bar(l.strip.x1, l.strip.y1, l.strip.x2, l.strip.y2, ui_face, frame_page);
    draw_text(cut_to(s.listing.text, s.w - 13), std::int16_t(l.x1 + 8), std::int16_t(l.y1 + 17), ui_white,
              frame_page);
    if (save) {
        draw_text(short_text(format_code(s.format_index)) + " format", std::int16_t(l.x1 + 8),
                  std::int16_t(l.y2 - 47), ui_white, frame_page);
    }
    map_rect lit = list_row(l, s.listing.row);
    fill_bar(lit.x1, lit.y1, lit.x2, lit.y2, ui_light_blue, frame_page);
}

// Drawn over the buttons while open; a press on a row picks its format,
// which is applied once the button is released.
void draw_drop_down(picker_state& s, const picker_layout& l) {
    draw_bevel(l.drop_list, ui_black, true);
    draw_arrow(l.drop_up, 30, pressed(l.drop_up, false));
    draw_arrow(l.drop_down, 31, pressed(l.drop_down, false));
    fill_bar(l.drop_strip.x1, l.drop_strip.y1, l.drop_strip.x2, l.drop_strip.y2, ui_face, frame_page);
    map_rect lit = drop_row(l, s.format_index + 1);
    fill_bar(lit.x1, lit.y1, lit.x2, lit.y2, ui_light_blue, frame_page);
    for (int i = 1; i <= save_format_count; ++i) {
        if (mouse_down() && !s.dragging && pointer_in(drop_row(l, i))) {
            s.format_index = i - 1;
            s.format_picked = true;
        }
        draw_text(save_formats[i - 1], std::int16_t(l.x1 + 7), std::int16_t(l.y2 - 35 + 6 * (i - 1)), ui_face,
                  frame_page);
    }
}

void draw_rows(picker_state& s, const picker_layout& l) {
    const int shown = s.listing.file_count < visible_rows ? s.listing.file_count : visible_rows;
    const int name_width = s.w - 23;
    for (int i = 1; i <= shown; ++i) {
        if (mouse_down() && !s.dragging && pointer_in(list_row(l, i))) {
            s.listing.row = std::int16_t(i);
            s.listing.text = listed_name(s.listing, i);
            s.drop_open = false;
        }
        draw_text(cut_to(listed_name(s.listing, i), name_width), std::int16_t(l.x1 + 7),
                  std::int16_t(l.y1 + 31 + 6 * (i - 1)), ui_face, frame_page);
    }
    draw_text(cut_to(listed_name(s.listing, s.listing.row), name_width), std::int16_t(l.x1 + 7),
              std::int16_t(l.y1 + 31 + 6 * (s.listing.row - 1)), ui_white, frame_page);
}

// The keys of the open drop-down list: "P" and "H" (also the second codes
// of Down and Up) move the format; Enter and Esc apply it and close the list.
void drop_down_key(picker_state& s, std::uint8_t c) {
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    if (c == 13 || c == 27) {
        s.drop_open = false;
        apply_format(s.listing, format_code(s.format_index));
    } else if (c == 80 && s.format_index < save_format_count - 1) {
        ++s.format_index;
    } else if (c == 72 && s.format_index > 0) {
        --s.format_index;
    }
}

void list_key(picker_state& s, const picker_layout& l, std::uint8_t c) {
    listing_state& d = s.listing;
    if (c == 0) {
        // An extended key: only Up and Down mean anything here.
        std::uint8_t scan = next_key_code();
        c = scan == 72 || scan == 80 ? scan : 0;
    }
    switch (c) {
        case 0:
        case 9: return;
        case 13: list_and_accept(s); break;
        case 27: s.done = true; break;
        case 8: d.text.pop_back(); break;
        case 80:
            if (d.row == visible_rows) {
                if (d.top + visible_rows < d.file_count) ++d.top;
            } else if (d.row < d.file_count) {
                ++d.row;
            }
            d.text = listed_name(d, d.row);
            break;
        case 72:
            if (d.row == 1) {
                if (d.top > 0) --d.top;
            } else {
                --d.row;
            }
            d.text = listed_name(d, d.row);
            break;
        default:
            // The first key typed replaces the text the dialog opened with.
            if (!s.typed) d.text.clear();
            if ((l.x2 - 5) - 2 >= (l.x1 + 5) + 2 + 6 * (static_cast<int>(d.text.length()) + 1)) d.text.push_back(c);
            break;
    }
    s.typed = true;
}

void picker_keys(picker_state& s, const picker_layout& l) {
    if (s.kind == picker_kind::save && mouse_down()) return;
    if (!key_waiting()) return;
    std::uint8_t c = next_key_code();
    if (s.kind == picker_kind::save && s.drop_open) {
        drop_down_key(s, c);
    } else {
        list_key(s, l, c);
    }
}

void scroll(listing_state& d, int step) {
    if (step < 0 && d.top > 0) --d.top;
    if (step > 0 && d.top + visible_rows < d.file_count) ++d.top;
}

// The first control under the pointer acts; the controls under the open
// drop-down list are passed over while it is open.
void picker_mouse(picker_state& s, const picker_layout& l) {
    if (!mouse_down() || s.dragging) return;
    const bool save = s.kind == picker_kind::save;
    const bool open_list = save && s.drop_open;
    if (!open_list && pointer_in(l.ok)) {
        list_and_accept(s);
    } else if (!open_list && pointer_in(l.cancel)) {
        s.done = true;
    } else if (!open_list && pointer_in(l.up_arrow)) {
        scroll(s.listing, -1);
    } else if (!open_list && pointer_in(l.down_arrow)) {
        scroll(s.listing, 1);
    } else if (save && (pointer_in(l.format_field) || pointer_in(l.format_button))) {
        s.drop_open = true;
    } else if (open_list && pointer_in(l.drop_list)) {
        // the rows were handled while the list was drawn
    } else if (open_list && pointer_in(l.drop_up)) {
        if (s.format_index > 0) --s.format_index;
    } else if (open_list && pointer_in(l.drop_down)) {
        if (s.format_index < save_format_count - 1) ++s.format_index;
    } else if (open_list && pointer_in(l.drop_strip)) {
        // nothing
    } else if (pointer_in(l.drag_area)) {
        s.dragging = true;
        s.drop_open = false;
    } else {
        s.drop_open = false;
    }
}

bool run_picker(picker_state& s, short_text& path, short_text* code) {
    const auto n = static_cast<int>(s.title.length());
    s.w = static_cast<std::int16_t>(6 * n > 200 ? 6 * n + 10 : 200);
    if (s.kind == picker_kind::save) {
        s.listing.text = "noname";
        s.format_index = 0;
        apply_format(s.listing, format_code(s.format_index));
    } else {
        list_files(s.listing, variant_of(s.kind));
    }

    while (!s.done) {
        // Closing the window is the picker's cancel.
        if (close_requested()) break;
        if (!mouse_down()) s.dragging = false;
        if (s.dragging) {
            s.x1 = static_cast<std::int16_t>(mouse_x() / 2 - s.w / 2);
            s.y1 = static_cast<std::int16_t>(mouse_y() - 5);
        }
        const picker_layout l = layout_of(s);

        copy_page(stage_page, frame_page);
        draw_window(s, l);
        if (s.kind == picker_kind::save) {
            if (s.drop_open) draw_drop_down(s, l);
            *code = short_text(format_code(s.format_index));
            if (s.format_picked && !mouse_down()) {
                s.format_picked = false;
                s.drop_open = false;
                apply_format(s.listing, format_code(s.format_index));
            }
        }
        draw_rows(s, l);
        picker_keys(s, l);
        draw_mouse_cursor();
        copy_page(frame_page, screen_page);
        picker_mouse(s, l);
    }

    while (mouse_down()) {
    }
    copy_page(stage_page, frame_page);
    copy_page(frame_page, screen_page);
    path = s.listing.directory + s.listing.text;
    return s.result;
}

}  // namespace

bool open_file_dialog(const short_text& title, short_text& path) {
    picker_state s;
    s.kind = picker_kind::open;
    s.title = title;
    s.listing.directory = open_directory;
    s.listing.text = open_pattern;
    return run_picker(s, path, nullptr);
}

bool palette_file_dialog(const short_text& title, short_text& path) {
    picker_state s;
    s.kind = picker_kind::palette;
    s.default_extension = ".pal";
    s.title = title;
    s.listing.text = "*.pal";
    return run_picker(s, path, nullptr);
}

bool save_file_dialog(const short_text& title, short_text& path, short_text& code) {
    picker_state s;
    s.kind = picker_kind::save;
    s.title = title;
    return run_picker(s, path, &code);
}
