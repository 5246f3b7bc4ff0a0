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
    bool size_given = false;   // by --window; else the size fits the desktop
    picture_scaling scaling = picture_scaling::sharp;
};

// The least window the picture is shown in: 320x200 stretched to 4:3.
constexpr int min_window_width = 320;
constexpr int min_window_height = 240;
constexpr int max_window_side = 16384;

// The window's size at the start when --window does not give it: 960x720
// where a room of room_width x room_height (the desktop's usable area less
// the window's frame) holds it, else the largest 4:3 size that fits, never
// below the least window.
void default_window_size(int room_width, int room_height, int& width, int& height);

enum class options_outcome {
    run,           // start the program with the options
    answered,      // --help or --version: print text on standard output, exit 0
    wrong_usage,   // print text (one line) on standard error, exit 2
};

// Reads the arguments after the program's name. text is what to print for
// answered and wrong_usage.
options_outcome parse_window_options(int count, const char* const* arguments, window_options& options,
                                     std::string& text);
