// Whether the picture or the palette in force has changed since the last
// save or open: one flag for the whole program. Every step of the history
// (and every undo and redo) sets it; a picture saved or opened clears it.
// The platform is told after each of these (picture_state_changed), so a
// backend can warn before work is lost and keep a recovery copy.
#pragma once

// True while the picture or the palette has changes that no save took in.
extern bool unsaved_changes;

// The picture or the palette in force has just changed by a step.
void note_picture_changed();

// The picture and palette in force have just been saved, or opened from a file.
void note_picture_kept();
