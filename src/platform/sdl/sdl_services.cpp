// The window program's data file lookup, time of day, the picture's state and exit (the host
// machine's clock, random numbers, console and heap are in platform/host/).
#include "platform/platform.h"
#include "platform/host/host_clock.h"
#include "platform/posix/posix_files.h"
#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The folders the data file is looked for in after the current one, in
// order, each ending in "/": beside the executable, the data directory of
// the installation it lies in (wherever that was installed), the build
// tree's data folder (for a program run from its build tree) and the
// configured data directory, so an installed program finds its splash from
// any folder.
std::vector<std::string> data_folders() {
    std::vector<std::string> folders;
    const std::string beside = executable_directory();
    if (!beside.empty() && beside[0] == '/') folders = {beside, beside + "../share/kurel/", beside + "../data/"};
    folders.push_back(KUREL_DATA_DIR "/");
    return folders;
}

}  // namespace

// ---------------------------------------------------------------- data file

file_id open_data_file(const char* name) {
    // The current directory first, as the original looked.
    file_id file = open_existing_path(name);
    if (file != no_file) return file;
    for (const std::string& folder : data_folders()) {
        file = open_existing_path((folder + name).c_str());
        if (file != no_file) return file;
    }
    note_open_failure();
    return no_file;
}

void data_file_unusable(const char* name) {
    char current[4096];
    std::string folders = getcwd(current, sizeof current) != nullptr ? std::string(current) + "/" : "./";
    for (const std::string& folder : data_folders()) folders += ", " + folder;
    std::fprintf(stderr, "kurel: %s was not found or could not be read (looked in %s)\n", name, folders.c_str());
}

// ---------------------------------------------------------------- clock

void read_time_of_day(std::uint8_t& hours, std::uint8_t& minutes, std::uint8_t& seconds,
                      std::uint8_t& hundredths) {
    host_time_of_day(0, hours, minutes, seconds, hundredths);
}

// ---------------------------------------------------------------- the picture's state

// A window's pictures are files on disk: nothing to warn of, nothing to recover.
void publish_program_state(const std::uint8_t* const[published_page_count], const std::uint8_t*) {}

void picture_state_changed(bool) {}

bool recovered_picture(std::uint8_t*, std::uint8_t*) { return false; }

void recovered_picture_stored(bool) {}

// ---------------------------------------------------------------- process

void exit_program(int code) {
    std::fflush(stdout);
    stop_window_backend();
    std::exit(code);
}
