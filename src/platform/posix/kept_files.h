// Where else a backend keeps the files of its folder, besides the file
// system the file services work on: the browser keeps each file in its own
// store, as one record, and other pages of the program may write there too.
// The window and the headless runner keep files on disk only; for them these
// do nothing (kept_files_native.cpp). Internal to the platform backends.
#pragma once

#include <string>

// Called before a directory is searched and before a file is opened for
// reading or created: brings the folder up to date with the files kept
// elsewhere (new or changed ones written in, removed ones removed).
void refresh_kept_files();

// Called when a file written through create_file is complete under its
// temporary name, just before it replaces target: keeps it elsewhere first,
// and returns only when that is done. False when it could not be kept: the
// save then fails, the temporary file is removed and target stays as it was.
bool keep_written_file(const std::string& temporary, const std::string& target);
