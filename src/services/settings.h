// Flags of the main loop that other units read.
#pragma once

extern bool panel_visible;    // Tab
extern bool antialias;        // key A
extern bool quit_requested;   // set by confirm_quit
