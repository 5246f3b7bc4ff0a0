// File services shared by every backend, on POSIX calls. Internal to the
// platform backends: the rest of the program reaches files only through
// platform.h.
//
// The pending status: every failing file operation (open and create
// included) records its code, replacing any earlier one; file_status() takes
// it and clears it. Operations on no_file fail with file_error_bad_handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

// Status codes, in the numbering of the DOS runtime the program came from.
constexpr int file_error_not_found = 2;
constexpr int file_error_path_not_found = 3;
constexpr int file_error_too_many_open = 4;
constexpr int file_error_access_denied = 5;
constexpr int file_error_bad_handle = 6;
constexpr int file_error_read = 100;    // fewer bytes than asked, or a read error
constexpr int file_error_write = 101;   // fewer bytes written, or a full disk
constexpr int file_error_seek = 103;

// Opens path for reading exactly as open_existing does (separators, the
// single case-insensitive retry), but leaves the pending status alone when it
// fails, so a backend can try several places for one file.
file_id open_existing_path(const char* path);

// Records a failed open in the pending status, for a backend whose every try
// with open_existing_path failed.
void note_open_failure();

// A name as the host takes it: every "\" turned into "/".
std::string host_path(const char* name);

// Splits a host path into its directory ("." when there is none; "/" for the
// root) and its last part.
void split_path(const std::string& path, std::string& directory, std::string& last);

// directory + "/" + last, without doubling the root's slash.
std::string joined_path(const std::string& directory, const std::string& last);

// Compares two names ignoring ASCII letter case.
bool same_name_ignoring_case(const char* a, const char* b);
