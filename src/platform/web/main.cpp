// The browser program: starts the page's backend and runs the program in it.
#include "platform/platform.h"
#include "platform/web/web_page.h"
#include "shell/startup.h"

int main() {
    start_web_backend();
    exit_program(program_entry());
}
