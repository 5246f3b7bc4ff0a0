// How the file commands settle the names the pickers and prompts give them.
#pragma once

#include "common/short_text.h"
// with_default_extension: the pickers settle names with it too.
#include "dialogs/directory_listing.h"

// False when the last part of name (after its last ":", "\" or "/") holds a
// wild card, is empty or begins with ".": such names cannot be created, as on
// the system the program came from, instead of making a file called "*.K38"
// or a hidden ".K38" that no file list shows.
bool creatable_name(const short_text& name);
