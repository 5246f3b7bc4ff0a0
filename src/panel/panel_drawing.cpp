// Drawing of the control panel into frame_page.
#include "panel/panel_drawing.h"

// The panel is not drawn yet.
void draw_panel() {}
void draw_colour_area() {}
