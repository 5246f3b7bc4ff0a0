// The window that stands in for the VGA display, the mouse and the keyboard:
// display memory and DAC shown in an SDL window, input gathered from its
// events into the mouse readings and the key buffer.
#pragma once

#include "platform/sdl/window_options.h"

// Opens SDL and a hidden window; it is shown while the program is in the
// graphics mode. On failure (no display among them) the reason goes to
// standard error and the program ends with exit code 1.
void start_window_backend(const window_options& options);

// Closes the window and SDL; safe to call when nothing was started.
void stop_window_backend();
