// The flag of changes no save took in, and what the platform is told of it.
#include "history/unsaved_changes.h"

#include "platform/platform.h"

bool unsaved_changes = false;

void note_picture_changed() {
    unsaved_changes = true;
    picture_state_changed(true);
}

void note_picture_kept() {
    unsaved_changes = false;
    picture_state_changed(false);
}
