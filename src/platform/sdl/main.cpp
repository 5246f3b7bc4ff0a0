// The window program: starts the SDL backend and runs the program in it.
#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"
#include "shell/startup.h"

int main() {
    start_window_backend();
    exit_program(program_entry());
}
