// The timelapse store: the first frame, the picture and palette after the
// latest change (what the next change is coded against), and the changes
// one after another in one block of fixed size. A change is a record: its
// coding's length (4 bytes), a flag byte, the palette after it when it
// changed the palette, and the coding of the pixels' change, which turns the
// picture before it into the picture after it.
#include "history/timelapse_log.h"

#include <cstring>

#include "history/change_coding.h"

namespace {

constexpr std::size_t palette_bytes = sizeof(palette_table);
constexpr std::uint8_t palette_changed = 1;
constexpr std::size_t record_head_bytes = 4 + 1;
constexpr std::size_t longest_record = record_head_bytes + palette_bytes + max_coded_bytes(page_bytes);

// The store gets what the budget leaves after the first frame, the latest
// state, the two pages a merge works in, the record being made and the one
// a merge makes.
constexpr std::size_t store_bytes = timelapse_budget - 4 * page_bytes - 2 * palette_bytes - 2 * longest_record;
static_assert(store_bytes >= 64 * longest_record, "the store holds many changes of any size");

std::uint8_t store[store_bytes];
std::size_t store_used = 0;
std::size_t changes_kept = 0;
std::size_t thinnings = 0;

std::uint8_t first_page[page_bytes];
palette_table first_palette{};
std::uint8_t latest_page[page_bytes];
palette_table latest_palette{};
const std::uint8_t no_change[page_bytes] = {};
std::uint8_t merged_change[page_bytes];
std::uint8_t record[longest_record];
std::uint8_t merged_record[longest_record];

std::size_t replay_at = 0;

struct record_view {
    std::size_t size;              // the whole record
    const std::uint8_t* palette;   // the palette after it, or nullptr
    const std::uint8_t* coding;
    std::size_t coding_size;
};

record_view view_of(const std::uint8_t* r) {
    std::uint32_t coding_size;
    std::memcpy(&coding_size, r, 4);
    const bool palette = (r[4] & palette_changed) != 0;
    const std::size_t head = record_head_bytes + (palette ? palette_bytes : 0);
    return {head + coding_size, palette ? r + record_head_bytes : nullptr, r + head, coding_size};
}

// Makes the record of a change in r (record or merged_record): the palette
// after it, when given, and the coding that is already in place after the
// head. Returns its size.
std::size_t finish_record(std::uint8_t* r, const std::uint8_t* palette, std::size_t coding_size) {
    const std::uint32_t size32 = static_cast<std::uint32_t>(coding_size);
    std::memcpy(r, &size32, 4);
    r[4] = palette ? palette_changed : 0;
    if (palette) std::memcpy(r + record_head_bytes, palette, palette_bytes);
    return record_head_bytes + (palette ? palette_bytes : 0) + coding_size;
}

// Where the coding of a record goes in r, by whether it has a palette.
std::uint8_t* coding_place(std::uint8_t* r, bool palette) {
    return r + record_head_bytes + (palette ? palette_bytes : 0);
}

// Merges every second change into the one after it: each pair of changes
// becomes one record in place, the later palette with the two codings'
// sum. A pair whose merged record would not fit where the pair lay is kept
// as it is.
void thin_store() {
    std::size_t read = 0, write = 0, kept = 0;
    while (read < store_used) {
        const record_view first = view_of(store + read);
        if (read + first.size == store_used) {   // an odd one out at the end
            std::memmove(store + write, store + read, first.size);
            write += first.size;
            ++kept;
            break;
        }
        const record_view second = view_of(store + read + first.size);
        const std::size_t pair_end = read + first.size + second.size;
        std::memset(merged_change, 0, page_bytes);
        apply_change(first.coding, first.coding_size, merged_change, page_bytes);
        apply_change(second.coding, second.coding_size, merged_change, page_bytes);
        const std::uint8_t* palette = second.palette ? second.palette : first.palette;
        const std::size_t coded =
            code_change(no_change, merged_change, page_bytes, coding_place(merged_record, palette != nullptr));
        const std::size_t size = finish_record(merged_record, palette, coded);
        if (write + size <= pair_end) {
            std::memcpy(store + write, merged_record, size);
            write += size;
            ++kept;
        } else {
            std::memmove(store + write, store + read, pair_end - read);
            write += pair_end - read;
            kept += 2;
        }
        read = pair_end;
    }
    store_used = write;
    changes_kept = kept;
    ++thinnings;
}

// False when thinning leaves no room: the change is then not kept, and the
// next one is coded against the state before it, so it shows with that one.
bool keep_record(std::size_t size) {
    while (store_used + size > store_bytes) {
        const std::size_t before = store_used;
        thin_store();
        if (store_used == before) return false;
    }
    std::memcpy(store + store_used, record, size);
    store_used += size;
    ++changes_kept;
    return true;
}

// Keeps the change from the latest state to `picture` (its first `bytes`
// bytes; the rest stays) with the palette in force.
void log_picture(const std::uint8_t* picture, std::size_t bytes) {
    const bool palette = current_palette != latest_palette;
    const std::size_t coded = code_change(latest_page, picture, bytes, coding_place(record, palette));
    if (coded == 0 && !palette) return;
    if (!keep_record(finish_record(record, palette ? current_palette.data() : nullptr, coded))) return;
    std::memcpy(latest_page, picture, bytes);
    latest_palette = current_palette;
}

}  // namespace

void start_timelapse() {
    std::memcpy(first_page, canvas_page, page_bytes);
    std::memcpy(latest_page, canvas_page, page_bytes);
    first_palette = latest_palette = current_palette;
    store_used = changes_kept = thinnings = 0;
    replay_at = 0;
}

void log_change() { log_picture(canvas_page, page_bytes); }

void log_commit(const std::uint8_t* rows, std::size_t bytes) {
    log_picture(rows, bytes < std::size_t(page_bytes) ? bytes : std::size_t(page_bytes));
}

std::size_t timelapse_changes() { return changes_kept; }

std::size_t timelapse_bytes_used() { return store_used; }

std::size_t timelapse_thinnings() { return thinnings; }

void replay_first_frame(page_handle page, palette_table& palette) {
    std::memcpy(page, first_page, page_bytes);
    palette = first_palette;
    replay_at = 0;
}

bool replay_next_frame(page_handle page, palette_table& palette) {
    if (replay_at >= store_used) return false;
    const record_view r = view_of(store + replay_at);
    if (r.palette) std::memcpy(palette.data(), r.palette, palette_bytes);
    apply_change(r.coding, r.coding_size, page, page_bytes);
    replay_at += r.size;
    return true;
}
