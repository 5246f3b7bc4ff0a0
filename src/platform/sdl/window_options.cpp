// The window program's options.
#include "platform/sdl/window_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#ifndef KUREL_VERSION
// A build may define KUREL_VERSION itself, but it must be a quoted string literal: version_text
// joins it to its neighbours by literal concatenation.
#define KUREL_VERSION "0.0.0"
#endif

namespace {

constexpr const char* help_text =
    "usage: kurel [OPTION]...\n"
    "A 256-colour paint program of the DOS days, in a window. It works in the current\n"
    "folder: pictures and palettes are opened and saved there.\n"
    "\n"
    "  --fullscreen             start in fullscreen (Alt+Enter switches back and forth)\n"
    "  --window WIDTHxHEIGHT    the window's size at the start, at least 320x240; unless\n"
    "                           given, 960x720 or the largest 4:3 size the desktop holds\n"
    "  --scaling sharp|nearest  sharp (the default) enlarges the picture by whole numbers\n"
    "                           and then smoothly to the window, so every row of pixels\n"
    "                           looks as tall as the others; nearest repeats pixels only\n"
    "  --help                   this text\n"
    "  --version                the version\n"
    "\n"
    "Esc, or closing the window, asks whether to quit.\n"
    "Exit codes: 0 after a confirmed quit, 1 when the program cannot start (no display,\n"
    "a failed start-up check), 2 wrong usage.\n";

constexpr const char* version_text = "kurel (Kurel v3.80 for Linux) " KUREL_VERSION "\n";

// Accepts a side only when the whole of digits is one decimal number that fits an int. from_chars
// stops at the first character it cannot use, so "960a" leaves stop short of end and fails, though
// side already holds 960 by then.
bool parse_side(std::string_view digits, int& side) {
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, side);
    // from_chars takes a minus sign for an int, hence the test of the first character; the
    // emptiness test must come before digits[0] is read.
    return error == std::errc() && stop == end && !digits.empty() && digits[0] != '-' && digits[0] != '+';
}

// "WIDTHxHEIGHT" of a window the picture fits in.
bool parse_size(std::string_view value, int& width, int& height) {
    // The split is at the first small x: "960x720x2" leaves "720x2" for the height, which
    // parse_side refuses.
    const std::size_t x = value.find('x');
    if (x == std::string_view::npos) return false;
    if (!parse_side(value.substr(0, x), width) || !parse_side(value.substr(x + 1), height)) return false;
    // Both limits are inclusive, and the proportions are free: 1000x300 passes.
    return width >= min_window_width && height >= min_window_height && width <= max_window_side &&
           height <= max_window_side;
}

options_outcome wrong(std::string& text, const std::string& why) {
    text = "kurel: " + why + " (kurel --help lists the options)\n";
    return options_outcome::wrong_usage;
}

}  // namespace

void default_window_size(int room_width, int room_height, int& width, int& height) {
    const window_options standard;
    if (room_width >= standard.width && room_height >= standard.height) {
        width = standard.width;
        height = standard.height;
        return;
    }
    // Whole multiples of 4x3, so the picture fills the window without a bar.
    const int units = std::max(std::min(room_width / 4, room_height / 3), min_window_width / 4);
    // A room of 1000x700 gives min(250, 233) = 233 units, so 932x699. A room of 200x100 gives 33,
    // raised to 80, so 320x240 even though that is larger than the room.
    width = units * 4;
    height = units * 3;
}

options_outcome parse_window_options(int count, const char* const* arguments, window_options& options,
                                     std::string& text) {
    for (int i = 0; i < count; ++i) {
        std::string_view option = arguments[i];
        // "--window=960x720" as well as "--window 960x720".
        std::string_view value;
        bool has_value = false;
        // Only the first equals sign splits. "--window=" counts as having a value, an empty one,
        // so it is refused as a size instead of taking the next argument.
        if (const std::size_t equals = option.find('='); option.starts_with("--") && equals != option.npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            has_value = true;
        }
        const bool takes_value = option == "--window" || option == "--scaling";
        // This comes before the names are checked, so an unknown "--foo=1" is also told that it
        // takes no value.
        if (has_value && !takes_value) return wrong(text, "option " + std::string(option) + " takes no value");
        if (takes_value && !has_value) {
            if (i + 1 == count) return wrong(text, "option " + std::string(option) + " needs a value");
            // The next argument is taken whatever it looks like: in "--window --help" the size is
            // "--help", which is then refused. Advancing i keeps the loop from reading the value
            // as an option.
            value = arguments[++i];
        }

        if (option == "--help") {
            // Arguments are handled in order and this returns at once: "--help --foo" prints the
            // help, while "--foo --help" is wrong usage.
            text = help_text;
            return options_outcome::answered;
        } else if (option == "--version") {
            text = version_text;
            return options_outcome::answered;
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--window") {
            // The sides are written straight into options, so a refused size can leave them
            // changed; options hold good only when the outcome is run. A repeated --window
            // replaces the earlier size.
            if (!parse_size(value, options.width, options.height))
                return wrong(text, "--window needs WIDTHxHEIGHT of at least 320x240, not '" + std::string(value) + "'");
            options.size_given = true;
        } else if (option == "--scaling") {
            if (value == "sharp") options.scaling = picture_scaling::sharp;
            else if (value == "nearest") options.scaling = picture_scaling::nearest;
            else return wrong(text, "--scaling is sharp or nearest, not '" + std::string(value) + "'");
        } else {
            return wrong(text, "unknown option '" + std::string(arguments[i]) + "'");
        }
    }
    // Reached also with no arguments at all; text is then left as the caller passed it.
    return options_outcome::run;
}
