// The splash picture and palette of the data file.
#include "shell/splash.h"

#include "platform/platform.h"
#include "vdu/palette.h"
#include "vdu/text.h"

namespace {
constexpr const char* data_file = "kurel380.dat";
}  // namespace

void load_splash() {
    file_id file = open_data_file(data_file);
    read_block(file, frame_page, page_bytes);
    read_block(file, current_palette.data(), current_palette.size());
    bool failed = file == no_file || file_status() != 0;
    if (failed) {
        data_file_unusable(data_file);
        clear_page(0, frame_page);
        select_palette(1);
        draw_text("error: kurel380.dat not found.", 10, 10, ui_light_green, frame_page);
    }
    if (file != no_file) file_close(file);
    file_status();
    // The DAC keeps six bits of each component; so does the palette in force.
    for (std::uint8_t& component : current_palette) component &= 63;
    apply_palette(current_palette);
    copy_page(frame_page, stage_page);
    copy_page(frame_page, screen_page);
}
