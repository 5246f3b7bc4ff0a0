// The program's entry and exit, and the splash of the data file.
#pragma once

// Runs the whole program: the start-up report and checks, the pages, the
// frame loop, and the shutdown. Returns the exit code (or exits with 1 when
// a check fails).
int program_entry();

// Reads the splash picture and its palette from kurel380.dat into frame_page
// and shows it; on any failure shows an error text on black in palette 1.
void load_splash();
