// Everything the mouse does outside a dialog, once a frame.
#pragma once

void handle_mouse();
