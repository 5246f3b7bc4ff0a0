// The window program: reads its options, starts the SDL backend and runs
// the program in it.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_options.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    window_options options;
    std::string text;
    switch (parse_window_options(argc - 1, argv + 1, options, text)) {
    case options_outcome::answered:
        std::fputs(text.c_str(), stdout);
        return 0;
    case options_outcome::wrong_usage:
        std::fputs(text.c_str(), stderr);
        return 2;
    case options_outcome::run:
        break;
    }
    start_window_backend(options);
    exit_program(program_entry());
}
