// Undo and redo. A step is one change of the picture (canvas_page) and of
// the palette in force that the user made: a committed stroke, one hold of
// the blur button, a new picture, a picture opened, a palette chosen. The
// history keeps what each step changed, the latest steps first, in a store
// of fixed size: a step that does not fit drops the oldest ones.
#pragma once

#include <cstddef>
#include <cstdint>

// All the memory the history takes, and the fewest steps it keeps whatever they are.
constexpr std::size_t history_budget = 8 * 1024 * 1024;
constexpr std::size_t history_min_steps = 100;

// Starts a step: the picture and the palette as they are now are what undoing
// it gives back. A step still open ends first.
void begin_step();

// Ends the open step, if any: what changed since begin_step becomes the
// latest step and drops every step that could still be redone. A step that
// changed nothing is no step.
void end_step();

// A step that lasts over several frames: begins one unless one is open.
void hold_step();

// A commit that is about to copy `bytes` bytes of rows over the start of
// canvas_page, recorded as a step before the copy.
void record_commit(const std::uint8_t* rows, std::size_t bytes);

// Undoes the latest step in effect / redoes the latest undone step, putting
// a changed palette on the display; false when there is none.
bool undo_step();
bool redo_step();

// Forgets every step.
void clear_history();

// Steps that undo / redo can reach, and the bytes of the store they fill.
std::size_t undoable_steps();
std::size_t redoable_steps();
std::size_t history_bytes_used();
