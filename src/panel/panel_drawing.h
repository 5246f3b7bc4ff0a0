// Drawing of the control panel into frame_page.
#pragma once

void draw_panel();
void draw_colour_area();
