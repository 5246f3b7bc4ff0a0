// Ctrl+T: the timelapse of the drawing written as an animated GIF in the
// current folder, under the first free name of timelapse.gif,
// timelapse-2.gif, timelapse-3.gif, ...
#pragma once

#include "common/short_text.h"
#include "files/formats/format_result.h"

// Writes the timelapse (history/timelapse_log.h) to name as an animated GIF
// of 320x200 frames: the first frame, then one frame a change, each with its
// palette, 0.1 s each and the last held 2 s, looping forever. created,
// cannot_create or write_failed; the file is written beside and takes the
// name only when complete, so a failure leaves no part of it.
format_result write_timelapse(const char* name);

// The first name of the series that no file has taken (a folder of that
// name is no file: its write fails as the save command's would).
short_text free_timelapse_name();

// The command: the free name, the file, and one notice.
void save_timelapse();
