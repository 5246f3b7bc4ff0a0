// The browser program's data file and its end. Its clock, random numbers, console and heap are the host
// machine's (platform/host/); the console is the browser's.
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <cstdio>

namespace {

// Where the page's packaged files lie in Emscripten's file system.
constexpr const char* packaged_data_directory = "/data/";

}  // namespace

// ---------------------------------------------------------------- data file

file_id open_data_file(const char* name) {
    // The program's folder first, as the original looked; then the copy
    // packaged with the page.
    file_id file = open_existing_path(name);
    if (file != no_file) return file;
    file = open_existing_path((std::string(packaged_data_directory) + name).c_str());
    if (file == no_file) note_open_failure();
    return file;
}

void data_file_unusable(const char* name) {
    // Standard error is the browser's console.
    std::fprintf(stderr, "kurel: %s was not found or could not be read (looked in the program's folder, %s)\n", name,
                 packaged_data_directory);
}

// ---------------------------------------------------------------- process

void exit_program(int code) {
    std::fflush(stdout);
    // Exit code 0 follows a confirmed quit: what was drawing is let go.
    if (code == 0) kurel_forget_recovery();
    keys_to_page(true);
    kurel_program_ended(code);
    emscripten_force_exit(code);
    __builtin_unreachable();
}
