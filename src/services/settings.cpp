// Flags of the main loop that other units read.
#include "services/settings.h"

bool panel_visible = true;
bool antialias = false;
bool quit_requested = false;
