// The timelapse command: the log replayed frame by frame into the GIF
// writer, whose bytes go to the file as each frame is coded.
#include "files/timelapse_command.h"

#include <vector>

#include "dialogs/modal_boxes.h"
#include "files/formats/gif_writer.h"
#include "history/timelapse_log.h"
#include "platform/platform.h"
#include "services/text_conversions.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

namespace {

constexpr std::uint16_t frame_delay = 10;   // hundredths of a second
constexpr std::uint16_t last_frame_delay = 200;
constexpr int last_series_number = 9999;

std::uint8_t replayed[page_bytes];

// A file of that name in any letter case: the one that opens, or any of
// several other-case spellings (which no save could replace).
bool name_taken(const short_text& name) {
    const file_id file = open_existing(name.c_str());
    if (file != no_file) file_close(file);
    file_status();
    directory_entry entry;
    return file != no_file || first_match(name.c_str(), attribute_ordinary_files, entry);
}

// Takes the bytes coded so far to the file; false when a write failed.
bool pass_on(file_id file, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    gif_take_bytes(bytes);
    if (!bytes.empty()) write_block(file, bytes.data(), bytes.size());
    return file_status() == 0;
}

}  // namespace

format_result write_timelapse(const char* name) {
    file_status();
    const file_id file = create_file(name);
    if (file == no_file) {
        file_status();
        return format_result::cannot_create;
    }
    palette_table palette;
    replay_first_frame(replayed, palette);
    std::size_t left = timelapse_changes();
    std::vector<std::uint8_t> bytes;
    bool ok = gif_begin(page_width, page_height, palette, true) &&
              gif_add_frame(replayed, palette, left == 0 ? last_frame_delay : frame_delay) && pass_on(file, bytes);
    while (ok && replay_next_frame(replayed, palette)) {
        --left;
        ok = gif_add_frame(replayed, palette, left == 0 ? last_frame_delay : frame_delay) && pass_on(file, bytes);
    }
    ok = ok && gif_end() && pass_on(file, bytes);
    if (!ok) {
        // Whatever stopped it, the writer lets go of its GIF and the file goes whole.
        gif_end();
        gif_take_bytes(bytes);
        file_discard(file);
        file_status();
        return format_result::write_failed;
    }
    file_close(file);   // renames the new file over its name only when complete
    return file_status() == 0 ? format_result::created : format_result::write_failed;
}

short_text free_timelapse_name() {
    short_text name = "timelapse.gif";
    for (int n = 2; n <= last_series_number && name_taken(name); ++n)
        name = "timelapse-" + number_text(n) + ".gif";
    return name;
}

void save_timelapse() {
    const short_text name = free_timelapse_name();
    switch (write_timelapse(name.c_str())) {
        case format_result::created: message_box("timelapse [" + name + "] created"); break;
        case format_result::cannot_create: message_box("error creating [" + name + "]"); break;
        default: message_box("error writing to file"); break;
    }
}
