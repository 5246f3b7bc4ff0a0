// The program's entry and exit.
#pragma once

// Runs the whole program: the start-up report and checks, the pages, the
// frame loop, and the shutdown. Returns the exit code (or exits with 1 when
// a check fails).
int program_entry();
