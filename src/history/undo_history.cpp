// The step store: a ring of step records in one fixed block of memory, and a
// ring of their places. A record is a flag byte, the palette before and after
// when the step changed it, and the coding of the pixels' change
// (history/change_coding.h): pixels are only ever changed through steps, so
// the XOR of a step turns the picture after it into the picture before it and
// back. The palette is kept whole, before and after, so that each side of a
// step puts its own palette in force.
#include "history/undo_history.h"

#include <cstring>

#include "history/change_coding.h"
#include "history/timelapse_log.h"
#include "history/unsaved_changes.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

namespace {

constexpr std::size_t palette_bytes = sizeof(palette_table);
constexpr std::uint8_t palette_changed = 1;
constexpr std::size_t record_head_bytes = 1;
constexpr std::size_t longest_record = record_head_bytes + 2 * palette_bytes + max_coded_bytes(page_bytes);
constexpr std::size_t max_steps = 4096;

struct record_place {
    std::uint32_t offset;
    std::uint32_t size;
};

// The store gets what the budget leaves after the places, the picture and
// palette of the open step, and the record being made.
constexpr std::size_t store_bytes = history_budget - max_steps * sizeof(record_place) - page_bytes - palette_bytes -
                                    longest_record;
static_assert(store_bytes >= history_min_steps * longest_record, "the store holds the fewest steps of any size");

std::uint8_t store[store_bytes];
record_place places[max_steps];   // a ring: the oldest step at first_step
std::size_t first_step = 0;
std::size_t steps_kept = 0;
std::size_t steps_done = 0;       // the first steps_done steps are in effect, the others undone

std::uint8_t open_page[page_bytes];
palette_table open_palette;
bool step_open = false;

std::uint8_t record[longest_record];

record_place& place_of(std::size_t step) { return places[(first_step + step) % max_steps]; }

void drop_oldest_step() {
    first_step = (first_step + 1) % max_steps;
    --steps_kept;
    --steps_done;
}

// Where a record of `size` bytes goes after the newest one, dropping the
// oldest steps until it fits. Records follow each other around the store;
// one that would run past the end starts again at 0.
std::size_t make_room(std::size_t size) {
    while (steps_kept == max_steps) drop_oldest_step();
    while (steps_kept > 0) {
        const std::size_t oldest = place_of(0).offset;
        const record_place newest = place_of(steps_kept - 1);
        const std::size_t end = newest.offset + newest.size;
        if (newest.offset >= oldest) {   // the records lie in one stretch
            if (end + size <= store_bytes) return end;
            if (size <= oldest) return 0;
        } else if (end + size <= oldest) {
            return end;
        }
        drop_oldest_step();
    }
    return 0;
}

void keep_record(std::size_t size) {
    steps_kept = steps_done;   // a new step drops what could be redone
    const std::size_t offset = make_room(size);
    std::memcpy(store + offset, record, size);
    place_of(steps_kept) = {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    ++steps_kept;
    ++steps_done;
    note_picture_changed();
}

// Turns the picture of a step into the one at its other side and puts the
// palette of that side in force.
void apply_step(std::size_t step, bool back) {
    const record_place place = place_of(step);
    const std::uint8_t* r = store + place.offset;
    std::size_t head = record_head_bytes;
    if (r[0] & palette_changed) {
        palette_table palette;
        std::memcpy(palette.data(), r + head + (back ? 0 : palette_bytes), palette_bytes);
        head += 2 * palette_bytes;
        if (palette != current_palette) {
            current_palette = palette;
            apply_palette(current_palette);
        }
    }
    apply_change(r + head, place.size - head, canvas_page, page_bytes);
    note_picture_changed();
}

}  // namespace

void begin_step() {
    end_step();
    std::memcpy(open_page, canvas_page, page_bytes);
    open_palette = current_palette;
    step_open = true;
}

void end_step() {
    if (!step_open) return;
    step_open = false;
    std::size_t head = record_head_bytes;
    record[0] = 0;
    if (open_palette != current_palette) {
        record[0] = palette_changed;
        std::memcpy(record + head, open_palette.data(), palette_bytes);
        std::memcpy(record + head + palette_bytes, current_palette.data(), palette_bytes);
        head += 2 * palette_bytes;
    }
    const std::size_t coded = code_change(open_page, canvas_page, page_bytes, record + head);
    if (coded > 0 || record[0] != 0) {
        keep_record(head + coded);
        log_change();
    }
}

void hold_step() {
    if (!step_open) begin_step();
}

void record_commit(const std::uint8_t* rows, std::size_t bytes) {
    end_step();
    record[0] = 0;
    const std::size_t coded = code_change(canvas_page, rows, bytes, record + record_head_bytes);
    if (coded > 0) {
        keep_record(record_head_bytes + coded);
        log_commit(rows, bytes);
    }
}

bool undo_step() {
    end_step();
    if (steps_done == 0) return false;
    --steps_done;
    apply_step(steps_done, true);
    log_change();
    return true;
}

bool redo_step() {
    end_step();
    if (steps_done == steps_kept) return false;
    apply_step(steps_done, false);
    ++steps_done;
    log_change();
    return true;
}

void clear_history() {
    first_step = steps_kept = steps_done = 0;
    step_open = false;
}

std::size_t undoable_steps() { return steps_done; }

std::size_t redoable_steps() { return steps_kept - steps_done; }

std::size_t history_bytes_used() {
    std::size_t used = 0;
    for (std::size_t step = 0; step < steps_kept; ++step) used += place_of(step).size;
    return used;
}
