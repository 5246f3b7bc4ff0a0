// Recovery copies restored into files at start.
#include "files/recovered_pictures.h"

#include <vector>

#include "files/formats/picture_formats.h"
#include "platform/platform.h"
#include "services/text_conversions.h"

namespace {

// Writes each recovery copy the platform hands over to a K38 file under an unused name, and
// reports back whether it was stored; the first failure ends the loop.
constexpr int most_recovered_names = 999;

bool file_exists(const short_text& name) {
    const file_id file = open_existing(name.c_str());
    if (file != no_file) file_close(file);
    file_status();
    return file != no_file;
}

}  // namespace

// With recovered.K38 and recovered-2.K38 present this gives recovered-3.K38. The last name,
// recovered-999.K38, is returned even when taken, so a caller must test the result again.
short_text free_recovered_name() {
    short_text name = "recovered.K38";
    for (int n = 2; file_exists(name) && n <= most_recovered_names; ++n)
        name = "recovered-" + number_text(n) + ".K38";
    return name;
}

void restore_recovered_pictures() {
    std::vector<std::uint8_t> picture(page_bytes);
    palette_table palette;
    while (recovered_picture(picture.data(), palette.data())) {
        const short_text name = free_recovered_name();
        // With every name taken there is none to write: never over a file.
        const bool stored =
            !file_exists(name) && write_k38(name.c_str(), picture.data(), palette) == format_result::created;
        recovered_picture_stored(stored);
        if (!stored) break;
    }
}
