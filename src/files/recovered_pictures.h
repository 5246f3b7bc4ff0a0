// Pictures that an earlier run was drawing when it ended before a save took
// them in, kept by the platform as recovery copies (the browser keeps one).
#pragma once

#include "common/short_text.h"

// The first of "recovered.K38", "recovered-2.K38", "recovered-3.K38", ...
// that names no file of the current folder (letter case aside).
short_text free_recovered_name();

// Asks the platform for each recovery copy the user chooses to restore and
// writes it as a K38 file under free_recovered_name(), never over a file
// that exists. A copy whose file cannot be written is kept for a later start.
void restore_recovered_pictures();
