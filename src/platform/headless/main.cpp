// kurel-headless: the whole program with the window, mouse, keyboard and
// clock replaced by a script.
//
//   kurel-headless [--no-mouse] [--free-memory BYTES] [--seed N] [--disk-full-after BYTES] SCRIPT
//
// The script is read and checked whole before the program starts: a bad
// option or a malformed line ends the runner with exit code 2.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "platform/posix/write_budget.h"
#include "shell/startup.h"

namespace {

// Turns the command line into settings of the scripted machine, reads and parses the script, and
// only then enters the program, whose result goes to exit_program. Options take effect as they are
// met, from left to right, and may stand before or after the script's path. Each error on the way
// ends the process with this code before the program has begun.
constexpr int usage_exit_code = 2;

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "kurel-headless: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: kurel-headless [--no-mouse] [--free-memory BYTES] [--seed N] "
                 "[--disk-full-after BYTES] SCRIPT\n");
    std::exit(usage_exit_code);
}

// Reads plain decimal digits, so a sign, a space or a hex prefix is refused. high must be at least
// 9, or taking a digit from it could wrap below zero.
std::uint64_t option_number(const char* option, const char* text, std::uint64_t high) {
    std::uint64_t value = 0;
    // text is null when the option is the last argument; an empty one would otherwise pass the
    // loop and count as 0.
    if (text == nullptr || *text == '\0') usage(std::string(option) + " needs a number");
    for (const char* c = text; *c != '\0'; ++c) {
        // The limit is tested before the multiplication, so value can neither overflow nor pass
        // high. With high 4294967295 and value 429496729, a digit 5 is accepted, but 6 lowers the
        // bound to 429496728 and is refused.
        if (*c < '0' || *c > '9' || value > (high - static_cast<std::uint64_t>(*c - '0')) / 10)
            usage(std::string(option) + " needs a number from 0 to " + std::to_string(high));
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    headless_reset();
    const char* script_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--no-mouse") == 0) {
            headless_set_no_mouse(true);
        } else if (std::strcmp(arg, "--free-memory") == 0) {
            headless_set_free_memory(static_cast<std::uint32_t>(option_number(arg, value, 0xFFFFFFFFu)));
            // Steps over the number, which would otherwise be taken as the script's path on the
            // next turn.
            ++i;
        } else if (std::strcmp(arg, "--seed") == 0) {
            headless_set_seed(static_cast<std::uint32_t>(option_number(arg, value, 0xFFFFFFFFu)));
            ++i;
        } else if (std::strcmp(arg, "--disk-full-after") == 0) {
            // The limit keeps the number within the signed type, so the cast cannot make it
            // negative.
            set_write_budget(static_cast<std::int64_t>(option_number(arg, value, INT64_MAX)));
            ++i;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            // A lone "-" does not come here: it is taken as the path of a script.
            usage(std::string("unknown option ") + arg);
        } else if (script_path != nullptr) {
            usage("only one script may be given");
        } else {
            script_path = arg;
        }
    }
    if (script_path == nullptr) usage("no script given");

    std::ifstream in(script_path, std::ios::binary);
    if (!in) usage(std::string("cannot read the script ") + script_path);
    std::ostringstream text;
    text << in.rdbuf();

    std::vector<script_command> commands;
    std::string error;
    if (!parse_script(text.str(), commands, error)) {
        // The parser's message is printed alone, without the usage text, because the command line
        // itself was right.
        std::fprintf(stderr, "%s\n", error.c_str());
        return usage_exit_code;
    }
    headless_load_script(commands);
    headless_run_due_commands();
    exit_program(program_entry());
}
