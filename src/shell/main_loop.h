// The frame loop and its keyboard commands.
#pragma once

// Shows the splash and the welcome box, then runs frames until the user
// confirms quitting, and fades the picture out.
void main_loop();

// Asks "sure to quit:"; a confirmed answer sets quit_requested.
void confirm_quit();

// The seconds field (0..59) of the DOS time of day.
int dos_seconds();
