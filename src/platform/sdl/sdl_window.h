// The window that stands in for the VGA display, the mouse and the keyboard:
// display memory and DAC shown in an SDL window, input gathered from its
// events into the mouse readings and the key buffer.
#pragma once

// Opens SDL and a hidden window; it is shown while the program is in the
// graphics mode. On failure the reason goes to standard error and the
// program ends with exit code 1.
void start_window_backend();

// Closes the window and SDL; safe to call when nothing was started.
void stop_window_backend();
