// Everything the mouse does outside a dialog, once a frame.
#include "panel/panel_mouse.h"

// The panel does not react to the mouse yet.
void handle_mouse() {}
