// The timelapse: every change of the picture (canvas_page) and of the palette
// in force, in the order they happened, apart from the undo store: each step
// that undo records, and every undo and redo as the change it makes. It
// keeps the picture and palette the drawing began with and each change
// after it, coded as the history codes a step (history/change_coding.h), in
// a fixed store. When the store is full, every second frame is merged into
// the one after it, so the whole drawing still shows in fewer frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vdu/pages.h"
#include "vdu/palette.h"

// All the memory the timelapse takes.
constexpr std::size_t timelapse_budget = 32 * 1024 * 1024;

// A new drawing begins: the picture and the palette in force now are its
// first frame, and every change kept before is forgotten.
void start_timelapse();

// canvas_page and current_palette as they are now are one change, kept when
// they differ from the state after the latest change.
void log_change();

// A commit that is about to copy `bytes` bytes of rows over the start of
// canvas_page: the picture it will give, with the palette in force, is one
// change.
void log_commit(const std::uint8_t* rows, std::size_t bytes);

// The changes kept (the frames after the first), the bytes of the store
// they fill, and how many times the store was thinned since the drawing began.
std::size_t timelapse_changes();
std::size_t timelapse_bytes_used();
std::size_t timelapse_thinnings();

// Replays the timelapse: the first frame, then one change at a time into
// the same page and palette; false when no change is left.
void replay_first_frame(page_handle page, palette_table& palette);
bool replay_next_frame(page_handle page, palette_table& palette);
