// The open command: the picker, the file's type by its first bytes, its
// reader, and one notice. Every reader gives its picture and palette only
// when the whole file was read; whatever fails leaves the picture, the
// clipboard and the palette in force as they were.
#include "files/open_command.h"

#include <algorithm>

#include "dialogs/file_pickers.h"
#include "dialogs/modal_boxes.h"
#include "files/file_names.h"
#include "files/formats/bmp_format.h"
#include "files/formats/byte_source.h"
#include "files/formats/gif_format.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "files/formats/picture_type.h"
#include "files/formats/png_format.h"
#include "history/timelapse_log.h"
#include "history/undo_history.h"
#include "history/unsaved_changes.h"
#include "panel/boxes.h"
#include "tools/clipboard.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

namespace {

bool picture_opened = false;   // the command put a picture from a file in force

// The picture is on the screen a moment before its palette. A picture
// opened is a new drawing: its timelapse begins with it.
void show_new_picture(page_handle picture, const palette_table& palette) {
    picture_opened = true;
    current_palette = palette;
    copy_page(picture, canvas_page);
    copy_page(picture, screen_page);
    copy_page(picture, stage_page);
    apply_palette(current_palette);
    start_timelapse();
}

// RAW, KR3 and K38 files, read into frame_page.
void open_own_picture(picture_type type, const short_text& name) {
    palette_table palette = current_palette;
    format_result result = type == picture_type::kr3   ? read_kr3(name.c_str(), frame_page, palette)
                           : type == picture_type::k38 ? read_k38(name.c_str(), frame_page, palette)
                                                       : read_raw(name.c_str(), frame_page, palette);
    switch (result) {
        case format_result::loaded:
            show_new_picture(frame_page, palette);
            if (type == picture_type::kr3) {
                message_box("kurel3 file [" + name + "] loaded");
            } else if (type == picture_type::k38) {
                message_box("kurel380 file [" + name + "] loaded");
            } else {
                message_box("RAW file [" + name + "] loaded");
            }
            break;
        case format_result::cannot_open: message_box("error opening [" + name + "]"); break;
        case format_result::not_this_format:
            message_box((type == picture_type::k38 ? "not a valid k38 file [" : "not a valid kr3 file [") + name +
                        "]");
            break;
        default: message_box("error reading file"); break;
    }
}

// A BIT file goes into the clipboard; its palette becomes the palette in
// force for the picture too.
void open_clipboard_picture(const short_text& name) {
    palette_table palette = current_palette;
    clipboard_extent extent;
    switch (read_bit(name.c_str(), clipboard_page, palette, extent)) {
        case format_result::loaded:
            clipboard_width = extent.width;
            clipboard_last_row = extent.last_row;
            current_palette = palette;
            copy_page(clipboard_page, frame_page);
            copy_page(clipboard_page, stage_page);
            apply_palette(current_palette);
            copy_page(clipboard_page, screen_page);
            message_box("bitmap [" + name + "] loaded into clipboard");
            break;
        case format_result::cannot_open: message_box("error opening [" + name + "]"); break;
        case format_result::not_this_format: message_box("invalid bitmap(bit) [" + name + "]"); break;
        default: message_box("error reading file"); break;
    }
}

// PCX and BMP pictures, decoded into canvas_page: the screen is cleared to
// the old palette's ui_black (PCX only) before the new palette is set. The
// timelapse begins with the picture, as for show_new_picture.
void show_decoded_picture(const palette_table& palette, bool clear_screen) {
    picture_opened = true;
    current_palette = palette;
    if (clear_screen) clear_page(ui_black, screen_page);
    copy_page(canvas_page, frame_page);
    copy_page(canvas_page, stage_page);
    apply_palette(current_palette);
    copy_page(canvas_page, screen_page);
    start_timelapse();
}

void open_pcx(const short_text& name) {
    // The please-wait box stays behind every question and notice that follows.
    draw_caption_box({50, 65, 270, 115}, "please wait", ui_light_gray);
    copy_page(frame_page, screen_page);
    copy_page(frame_page, stage_page);

    pcx_probe probe;
    format_result result = probe_pcx(name.c_str(), probe);
    if (result == format_result::cannot_open) {
        message_box("error opening [" + name + "]");
        return;
    }
    if (result == format_result::not_this_format) {
        message_box("not a pcx file [" + name + "]");
        return;
    }
    if (result == format_result::loaded && !probe.palette_marker &&
        !confirm_box("not an 8-bit image [" + name + "]")) {
        return;
    }

    copy_page(canvas_page, backdrop_page);
    palette_table palette = current_palette;
    if (result == format_result::loaded) result = read_pcx(name.c_str(), canvas_page, palette, probe);
    if (result != format_result::loaded) {
        copy_page(backdrop_page, canvas_page);
        message_box((result == format_result::cannot_open ? "error opening [" : "error reading [") + name + "]");
        return;
    }
    show_decoded_picture(palette, true);
    message_box(probe.too_big ? "pcx picture [" + name + "] too big" : "pcx file [" + name + "] loaded");
}

void open_bmp(const short_text& name) {
    bmp_probe probe;
    format_result result = probe_bmp(name.c_str(), probe);
    if (result == format_result::loaded && !probe.header_fields && !probe.size_test_passed &&
        !confirm_box("not an 8-bit bmp [" + name + "]")) {
        return;
    }
    if (result == format_result::loaded && probe.too_large) {
        message_box("file [" + name + "] too large");
        return;
    }
    palette_table palette = current_palette;
    if (result == format_result::loaded) result = read_bmp(name.c_str(), canvas_page, palette, probe);
    switch (result) {
        case format_result::loaded:
            show_decoded_picture(palette, false);
            message_box(probe.too_big ? "bmp picture [" + name + "] too big" : "bmp file [" + name + "] loaded");
            break;
        case format_result::cannot_open: message_box("error opening [" + name + "]"); break;
        case format_result::not_this_format: message_box("file [" + name + "] is invalid bmp"); break;
        default: message_box("error reading [" + name + "]"); break;
    }
}

// A decoded PNG or GIF: its top-left part becomes the picture, shown as a
// PCX picture is, with "KIND file [NAME] loaded" or, for a larger picture,
// "KIND picture [NAME] too big".
void show_placed_picture(const indexed_picture& picture, const short_text& name, const char* kind) {
    const bool too_big = place_on_page(picture, canvas_page);
    show_decoded_picture(picture.palette, true);
    message_box(short_text(kind) + (too_big ? " picture [" : " file [") + name + (too_big ? "] too big" : "] loaded"));
}

// A PNG goes to the screen as a PCX picture does. It is decoded from the
// file as it is read: a picture larger than the page only as far as the
// page shows it.
void open_png(const short_text& name) {
    byte_source source;
    if (!open_source(name.c_str(), source)) {
        message_box("error opening [" + name + "]");
        return;
    }
    indexed_picture picture;
    std::string why;
    const png_result result = decode_png(source, picture, why);
    close_source(source);
    switch (result) {
        case png_result::decoded: show_placed_picture(picture, name, "png"); break;
        case png_result::damaged: message_box("not a valid png file [" + name + "]"); break;
        case png_result::too_many_colours: message_box("more than 256 colours [" + name + "]"); break;
        case png_result::too_large: message_box("png picture [" + name + "] too big to open"); break;
    }
}

// The first max_gif_file_bytes of a file at most: all that the first frame
// of a GIF may take.
format_result read_gif_part(const char* name, std::vector<std::uint8_t>& bytes) {
    return decode_named_file(name, [&](byte_source& source) {
        bytes.resize(std::min<std::uint64_t>(source.length, max_gif_file_bytes));
        bool complete = !source.failed && source_read_exact(source, 0, bytes.data(), bytes.size());
        return complete ? format_result::loaded : format_result::read_failed;
    });
}

// A GIF's first frame goes to the screen as a PNG does. Unlike a PNG, a
// damaged GIF is refused whatever its length.
void open_gif(const short_text& name) {
    std::vector<std::uint8_t> bytes;
    switch (read_gif_part(name.c_str(), bytes)) {
        case format_result::cannot_open: message_box("error opening [" + name + "]"); return;
        case format_result::read_failed: message_box("error reading file"); return;
        default: break;
    }
    indexed_picture picture;
    std::string why;
    switch (decode_gif(bytes, picture, why)) {
        case gif_result::decoded: show_placed_picture(picture, name, "gif"); break;
        case gif_result::damaged: message_box("not a valid gif file [" + name + "]"); break;
        case gif_result::too_large: message_box("gif picture [" + name + "] too big to open"); break;
    }
}

}  // namespace

void open_picture() {
    short_text name;
    if (!open_file_dialog("open file:", name)) {
        message_box("open cancelled.");
        return;
    }
    name = with_default_extension(name, ".K38");
    // A picture opened, with its palette, is one step; a failed read changes
    // nothing and makes none. A clipboard picture's step is its palette only:
    // the clipboard is no part of any step.
    begin_step();
    picture_opened = false;
    switch (picture_type type = detect_picture_type(name.c_str())) {
        case picture_type::cannot_open: message_box("error opening [" + name + "]"); break;
        case picture_type::bit: open_clipboard_picture(name); break;
        case picture_type::pcx: open_pcx(name); break;
        case picture_type::bmp: open_bmp(name); break;
        case picture_type::png: open_png(name); break;
        case picture_type::gif: open_gif(name); break;
        default: open_own_picture(type, name); break;
    }
    end_step();
    // The picture opened is what its file holds: nothing of it is unsaved.
    if (picture_opened) note_picture_kept();
}
