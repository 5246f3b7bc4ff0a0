// The command line of the window program: its options and what they ask for.
// Parsed before SDL starts, so --help and --version answer without a display.
#pragma once

#include <string>

enum class picture_scaling {
    sharp,     // whole-number enlargement, then smoothly to the window: even rows at any size
    nearest,   // every screen pixel takes the nearest picture pixel
};

struct window_options {
    bool fullscreen = false;
    int width = 960;    // the window's size at the start
    int height = 720;
    picture_scaling scaling = picture_scaling::sharp;
};

// The least window the picture is shown in: 320x200 stretched to 4:3.
constexpr int min_window_width = 320;
constexpr int min_window_height = 240;
constexpr int max_window_side = 16384;

enum class options_outcome {
    run,           // start the program with the options
    answered,      // --help or --version: print text on standard output, exit 0
    wrong_usage,   // print text (one line) on standard error, exit 2
};

// Reads the arguments after the program's name. text is what to print for
// answered and wrong_usage.
options_outcome parse_window_options(int count, const char* const* arguments, window_options& options,
                                     std::string& text);
