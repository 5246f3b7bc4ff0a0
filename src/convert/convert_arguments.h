// The converter's command line: its options, and IN and OUT with the format
// each names by a "FORMAT:" prefix or (OUT only) by its extension.
#pragma once

#include <string>

enum class file_format { k38, kr3, bit, raw, pcx, bmp, png, gif, pal, gpl, jasc, act, hex };

// The palette files: the program's own (pal) and those of other tools.
inline bool is_palette_format(file_format format) {
    return format == file_format::pal || format == file_format::gpl || format == file_format::jasc ||
           format == file_format::act || format == file_format::hex;
}

struct file_argument {
    std::string name;          // the file, "-" for a standard stream
    bool named_format = false;  // the argument names the format (always so for OUT)
    file_format format = file_format::raw;
};

struct convert_arguments {
    file_argument in;
    file_argument out;
    bool whole_palette = false;   // a PNG keeps all 256 entries and every pixel's index
};

enum class arguments_outcome {
    run,          // convert in to out
    answered,     // --help or --version: text goes to standard output, exit 0
    wrong_usage,  // text (one line) goes to standard error, exit 2
};

// Reads the arguments after the program's name. text is what to print for
// answered and wrong_usage.
arguments_outcome parse_convert_arguments(int count, const char* const* arguments, convert_arguments& parsed,
                                          std::string& text);

// The format's name as messages give it: "PNG", "K38", ...
std::string format_title(file_format format);
