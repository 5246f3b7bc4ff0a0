// Files kept on disk only: nothing else to bring up to date or to keep.
#include "platform/posix/kept_files.h"

void refresh_kept_files() {}

bool keep_written_file(const std::string&, const std::string&) { return true; }
