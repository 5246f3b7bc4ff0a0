// The three file pickers: a movable window with a name field, a scrollable
// list of matching file names and "ok" and "cancel"; the save picker also
// has a drop-down list of formats. Each runs its own frame loop over
// stage_page and only names a file: the commands open, create or read it.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_text.h"

constexpr int save_format_count = 5;

// The formats of the save picker, in the order of its drop-down list; the
// first three characters of each are its format code.
extern const char* const save_formats[save_format_count];

// "K38", "KR3", "PCX", "RAW" or "BIT".
std::string_view format_code(int format_index);

// Each sets path to the directory part followed by the name field, on every
// exit, and returns true when accepted: the open and palette pickers when
// the listing of the name finds exactly one file (for a pattern, path then
// names that file), the save picker when it finds at most one; all three
// when a name without wild cards is listed exactly as the command will use
// it (with ".K38", or ".pal" for palettes, when it holds no "."), whatever
// other-case spellings are listed beside it. The save picker also gives the
// format shown.
bool open_file_dialog(const short_text& title, short_text& path);
bool palette_file_dialog(const short_text& title, short_text& path);
bool save_file_dialog(const short_text& title, short_text& path, short_text& code);
