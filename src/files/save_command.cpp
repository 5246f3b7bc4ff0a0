// The save command: the picker, the writer of the chosen format, one notice.
#include "files/save_command.h"

#include "dialogs/file_pickers.h"
#include "dialogs/modal_boxes.h"
#include "files/file_names.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "history/unsaved_changes.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

namespace {

// RAW and KR3 save the hardware palette, which becomes current_palette once
// the file is created (a file that cannot be created leaves it alone); K38
// and PCX save current_palette as it stands.
format_result write_picture(const short_text& code, const short_text& name) {
    const bool creatable = creatable_name(name);
    if (code == "RAW" || code == "KR3") {
        palette_table hardware;
        read_dac(hardware);
        if (!creatable) return format_result::cannot_create;
        format_result result = code == "RAW" ? write_raw(name.c_str(), canvas_page, hardware)
                                             : write_kr3(name.c_str(), canvas_page, hardware);
        if (result != format_result::cannot_create) current_palette = hardware;
        return result;
    }
    if (code == "PCX") {
        format_result result = creatable ? write_pcx(name.c_str(), canvas_page, current_palette)
                                         : format_result::cannot_create;
        // The PCX writer leaves the picture in frame_page and stage_page
        // whatever happened, so its notice shows over the picture alone.
        copy_page(canvas_page, frame_page);
        copy_page(canvas_page, stage_page);
        return result;
    }
    return creatable ? write_k38(name.c_str(), canvas_page, current_palette) : format_result::cannot_create;
}

short_text created_text(const short_text& code, const short_text& name) {
    if (code == "RAW") return "RAW file [" + name + "] created";
    if (code == "KR3") return "kurel3 file [" + name + "] created";
    if (code == "PCX") return "pcx file [" + name + "] created";
    return "done";
}

}  // namespace

void save_picture() {
    short_text name, code;
    if (!save_file_dialog("save as:", name, code)) {
        message_box("save cancelled.");
        return;
    }
    name = with_default_extension(name, ".K38");
    if (!(code == "RAW" || code == "KR3" || code == "PCX" || code == "K38")) {
        message_box("format not supported yet.");
        return;
    }
    switch (write_picture(code, name)) {
        case format_result::created:
            note_picture_kept();
            message_box(created_text(code, name));
            break;
        case format_result::cannot_create: message_box("error creating [" + name + "]"); break;
        default: message_box("error writing to file"); break;
    }
}
