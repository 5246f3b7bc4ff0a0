// The list of file names that the file pickers show: the name field's text
// split into a directory part and a pattern, the directory search, and the
// one program-wide table of names it fills.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_text.h"

constexpr int max_file_names = 1000;

// The names of the latest listing, entry 0 first, in the order the directory
// search gives them. Each listing overwrites it from entry 0 on and leaves
// the entries beyond its count as they were. Names longer than 8.3 are kept
// whole.
extern short_text file_names[max_file_names];

// Where the open dialog starts: its pattern ("*.kr3" at start) and its
// directory part (empty: the current directory).
extern short_text open_pattern;
extern short_text open_directory;

enum class listing_variant { open, save, palette };

// The part of a file dialog's state a listing works on.
struct listing_state {
    short_text text;        // the name field
    short_text directory;   // ends with its separator when not empty
    std::int16_t row = 1;   // highlighted row, 1..13
    std::int16_t top = 0;   // entry shown in row 1
    std::int16_t file_count = 0;
};

constexpr int visible_rows = 13;

// Takes a directory part out of text (up to its last ":", "\" or "/"),
// lists directory + text (+ ".*" when text holds no ".") into file_names,
// and brings row and top back inside the new list. More than 1000 matches
// give the notice "can't open all files" and the first 1000 names.
void list_files(listing_state& dialog, listing_variant variant);

// Gives text the extension format_code (replacing everything after its
// first "."), then lists every name with that extension.
void apply_format(listing_state& dialog, std::string_view format_code);

// The entry of file_names shown in row (1..13) of the list.
const short_text& listed_name(const listing_state& dialog, int row);

bool contains_char(const short_text& text, char c);

// name, with extension (".K38", ".pal") appended when it holds no "." at
// all, a "." in a directory part included; cut to 255 characters.
short_text with_default_extension(const short_text& name, const char* extension);
