// How the file commands settle the names the pickers and prompts give them.
#pragma once

#include "common/short_text.h"

// name, with extension (".K38", ".pal") appended when it holds no "." at
// all, a "." in a directory part included; cut to 255 characters.
short_text with_default_extension(const short_text& name, const char* extension);

// False for a name with a wild card: such a name cannot be created, as on
// the system the program came from, instead of making a file called "*.K38".
bool creatable_name(const short_text& name);
