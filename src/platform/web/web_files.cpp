// The browser program's folder kept in the page's store (kurel_files.js and
// kurel_store.js): the file services bring the folder up to date before they
// list, open or create files, and store every file written, as that one
// file, before it replaces the old one. A file the store refuses is a failed
// write: the program says so, and the file stored before stays as it was.
#include "platform/posix/kept_files.h"
#include "platform/posix/posix_files.h"
#include "platform/web/web_page.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr const char* folder = "/kurel";

bool folder_loaded = false;

// Whether directory is the folder itself (files the store keeps lie in it,
// not below it).
bool is_the_folder(const std::string& directory) {
    char resolved[PATH_MAX];
    return realpath(directory.c_str(), resolved) != nullptr && std::string(resolved) == folder;
}

}  // namespace

void load_folder() {
    kurel_load_files();
    folder_loaded = true;
}

void refresh_kept_files() {
    if (folder_loaded) kurel_refresh_files();
}

bool keep_written_file(const std::string& temporary, const std::string& target) {
    std::string directory, last;
    split_path(target, directory, last);
    // A file outside the folder would be gone at the next visit: it is
    // refused as a file the store cannot keep.
    if (!is_the_folder(directory)) return false;
    return kurel_store_file(temporary.c_str(), last.c_str()) != 0;
}
