// The results of the picture and palette readers and writers.
#pragma once

enum class format_result {
    created,           // writers: the file is complete
    cannot_create,     // writers: the file could not be created; nothing was written
    write_failed,      // writers: a write failed; the old file (if any) is untouched
    loaded,            // readers: the picture and palette were given to the caller
    cannot_open,       // readers: the file could not be opened
    not_this_format,   // readers: the file is not of this format, or its layout is invalid
    read_failed,       // readers: the file is shorter than its layout needs, or a read failed
};
