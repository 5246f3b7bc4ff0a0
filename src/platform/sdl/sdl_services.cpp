// The window program's data file lookup and exit (its clock, random numbers,
// console and heap are the host machine's, in platform/host/).
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef KUREL_DATA_DIR
#define KUREL_DATA_DIR "/usr/local/share/kurel"
#endif

namespace {

// Where the executable lies, with a trailing "/", or "" when unknown.
std::string executable_directory() {
    std::string directory;
    if (char* base = SDL_GetBasePath()) {
        directory = base;
        SDL_free(base);
    }
    return directory;
}

}  // namespace

// ---------------------------------------------------------------- data file

file_id open_data_file(const char* name) {
    // The current directory first, as the original looked; then beside the
    // executable, in the data directory of the installation it lies in
    // (wherever that was installed), and in the configured data directory,
    // so an installed program finds its splash from any folder.
    file_id file = open_existing_path(name);
    if (file != no_file) return file;
    const std::string beside = executable_directory();
    std::string places[3] = {beside, beside + "../share/kurel/", KUREL_DATA_DIR "/"};
    for (const std::string& place : places) {
        if (place.empty() || place[0] != '/') continue;
        file = open_existing_path((place + name).c_str());
        if (file != no_file) return file;
    }
    note_open_failure();
    return no_file;
}

// ---------------------------------------------------------------- process

void exit_program(int code) {
    std::fflush(stdout);
    stop_window_backend();
    std::exit(code);
}
