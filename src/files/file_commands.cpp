// The save, open and palette commands of the keyboard and the panel.
#include "files/file_commands.h"

// The commands do nothing yet.
void save_picture() {}
void open_picture() {}
void choose_palette() {}
void save_palette() {}
