// The converter's options and the formats its names give.
#include "convert/convert_arguments.h"

#include <vector>

#ifndef KUREL_VERSION
// A build that defines this macro must give a string literal, since version_text joins it to its
// neighbours at compile time.
#define KUREL_VERSION "0.0.0"
#endif

namespace {

// Written out by hand, not built from format_table, so a format added, removed or made writable
// there needs its change here as well.
constexpr const char* usage_text =
    "usage: kurel-convert [--whole-palette] IN OUT\n"
    "Converts a picture. IN is read by its first bytes: K38, KR3, BIT, BMP (8-bit), PCX (8-bit),\n"
    "PNG (at most 256 colours), GIF (its first frame), or RAW for anything else. OUT is written by\n"
    "its extension: .k38 .kr3 .raw .pcx .bmp .png .gif .pal (the 768-byte palette), in any letter case.\n"
    "Palettes: IN may be a GIMP palette, JASC-PAL text, an Adobe colour table (.act), a hex list\n"
    "(.hex) or a .pal palette file; OUT .gpl .act .hex .pal or jasc:NAME.pal gives the palette of IN.\n"
    "Pictures larger than 320x200 are cut to their top-left part, with a warning.\n"
    "A PNG gets the colours its picture shows, each once; --whole-palette keeps all 256 entries\n"
    "and every pixel's index, so that the PNG converts back to the same picture and palette.\n"
    "Exit codes: 0 done, 1 the conversion failed (one line on standard error says why), 2 wrong usage.\n"
    "IN may be - (standard input); OUT may be FORMAT:NAME (png:-, pcx:-, ...) to name the format,\n"
    "and - alone writes PNG to standard output. Options: --help, --version, --whole-palette,\n"
    "-- (ends the options).\n"
    "A FORMAT: prefix on IN makes sure of the format (png:- reads a PNG from standard input).\n"
    "Inputs larger than 256 MiB are refused.\n";

constexpr const char* version_text = "kurel-convert (Kurel v3.80 for Linux) " KUREL_VERSION "\n";

// Every format a name can give, one row each: its name as a FORMAT: prefix,
// whether it is also an extension, and whether it is read and written.
struct format_row {
    // Kept in lower case: row_named folds the letters of what the user typed, not those of the
    // table.
    const char* name;
    file_format format;
    // False for a name that works only as a prefix; parse_file_argument then treats it as unknown
    // after a dot.
    bool extension;
    bool read;
    bool written;
};

// The order matters where two rows share a format: format_title takes the first, so png before
// png8 makes messages say PNG and not PNG8. It is also the order in which the error messages list
// the names. The extension pal means the program's own palette file, which is why jasc needs its
// prefix.
constexpr format_row format_table[] = {
    {"k38", file_format::k38, true, true, true},
    {"kr3", file_format::kr3, true, true, true},
    {"bit", file_format::bit, true, true, false},
    {"raw", file_format::raw, true, true, true},
    {"pcx", file_format::pcx, true, true, true},
    {"bmp", file_format::bmp, true, true, true},
    {"png", file_format::png, true, true, true},
    {"png8", file_format::png, false, true, true},   // the PNGs written are indexed, 8 bits a pixel
    {"gif", file_format::gif, true, true, true},
    {"pal", file_format::pal, true, true, true},
    {"gpl", file_format::gpl, true, true, true},
    {"jasc", file_format::jasc, false, true, true},  // JASC-PAL text, in a .pal file
    {"act", file_format::act, true, true, true},
    {"hex", file_format::hex, true, true, true},
};

// Changes only the ASCII letters, whatever the locale; other bytes of a name stay as they are.
std::string lower_case(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The result points into the constant table, so it stays valid; nullptr means no row has that
// name, as for an empty one.
const format_row* row_named(const std::string& name) {
    const std::string lower = lower_case(name);
    for (const format_row& row : format_table)
        if (lower == row.name) return &row;
    return nullptr;
}

// The prefix names "k38 kr3 ..." or extensions ".k38 .kr3 ..." of the formats
// read (or written).
std::string format_list(bool for_writing, bool as_extensions) {
    std::string list;
    for (const format_row& row : format_table) {
        // For output extensions this drops bit, which has no writer, and png8 and jasc, which are
        // no extensions.
        if (!(for_writing ? row.written : row.read) || (as_extensions && !row.extension)) continue;
        if (!list.empty()) list += ' ';
        if (as_extensions) list += '.';
        list += row.name;
    }
    return list;
}

// Fills in the line and returns wrong_usage, so that the option loop can return the call itself;
// parse_file_argument ignores the value and returns false instead.
arguments_outcome wrong(std::string& text, const std::string& what,
                        const std::string& hint = "kurel-convert --help tells more") {
    text = "kurel-convert: " + what + " (" + hint + ")\n";
    return arguments_outcome::wrong_usage;
}

// A prefix is the letters and digits before the first ":"; any other name
// is a file name (./png8:x.png names that file).
bool split_prefix(const std::string& argument, std::string& prefix, std::string& name) {
    // Only the first colon splits: "png:a:b" gives the prefix "png" and the name "a:b". A name
    // that begins with a colon, or has another character such as a dot or slash before it, is left
    // whole, and the outputs are not touched. Whether the prefix is a known format is not asked
    // here, so "foo:x.png" is split too and refused by the caller.
    const std::size_t colon = argument.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = argument[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    prefix = argument.substr(0, colon);
    name = argument.substr(colon + 1);
    return true;
}

// IN or OUT: its name and the format it names. false with the line to
// print when the argument names no format it can be.
bool parse_file_argument(const std::string& argument, bool for_writing, file_argument& parsed, std::string& text) {
    const char* direction = for_writing ? "written" : "read";
    std::string prefix;
    if (split_prefix(argument, prefix, parsed.name)) {
        const format_row* row = row_named(prefix);
        const std::string known = std::string("formats ") + direction + ": " + format_list(for_writing, false);
        if (row == nullptr) {
            // The advice to put ./ in front works because the slash and dot stop split_prefix from
            // seeing a prefix.
            wrong(text, argument + ": unknown format " + prefix + ":", known + "; ./" + argument + " names a file");
            return false;
        }
        if (!(for_writing ? row->written : row->read)) {
            wrong(text, argument + ": kurel-convert has no " + format_title(row->format) + " " +
                            (for_writing ? "writer" : "reader"), known);
            return false;
        }
        if (parsed.name.empty()) {
            wrong(text, argument + ": no name after the format", "- names the standard stream");
            return false;
        }
        // On IN this makes convert() compare the content with the named format instead of going by
        // the content alone.
        parsed.named_format = true;
        parsed.format = row->format;
        return true;
    }
    parsed.name = argument;
    // OUT ends up with a format by prefix, extension or "-", or the parse fails. An IN without a
    // prefix leaves parsed.format unset here, so named_format has to be tested before that format
    // is used.
    parsed.named_format = for_writing;
    if (!for_writing) return true;
    if (argument == "-") {
        parsed.format = file_format::png;
        return true;
    }
    const std::size_t dot = argument.find_last_of('.');
    const std::size_t slash = argument.find_last_of('/');
    const format_row* row = nullptr;
    // The last dot counts only after the last slash: "out.d/picture" has its dot at 3 and its
    // slash at 5, so it has no extension, and "d/picture" is not looked up.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        row = row_named(argument.substr(dot + 1));
        if (row != nullptr && !row->extension) row = nullptr;
    }
    const std::string known = "use " + format_list(true, true) + ", or FORMAT:NAME";
    if (row == nullptr) {
        wrong(text, argument + ": unknown output format", known);
        return false;
    }
    // Kept apart from the unknown extension so that "x.bit" is told that the format is known but
    // has no writer.
    if (!row->written) {
        wrong(text, argument + ": kurel-convert has no " + format_title(row->format) + " writer", known);
        return false;
    }
    parsed.format = row->format;
    return true;
}

}  // namespace

std::string format_title(file_format format) {
    for (const format_row& row : format_table) {
        if (row.format != format) continue;
        std::string title = row.name;
        for (char& c : title)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return title;
    }
    // Reached only for a format without a row in the table.
    return "?";
}

// Expects the arguments without the program's name. The text is set for answered and wrong_usage,
// for main to print, and left alone for run. On wrong usage, parsed may already be partly filled.
arguments_outcome parse_convert_arguments(int count, const char* const* arguments, convert_arguments& parsed,
                                          std::string& text) {
    std::vector<std::string> names;
    bool options_ended = false;
    for (int i = 0; i < count; ++i) {
        const std::string argument = arguments[i];
        // A lone "-" is a name, the standard stream. After "--" everything is a name, so "--
        // -a.bmp b.png" can read a file whose name begins with a dash.
        if (options_ended || argument == "-" || !argument.starts_with("-")) {
            names.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "--help" || argument == "-h") {
            // Answers at once, so later arguments are not looked at and no names are needed; an
            // unknown option placed earlier still wins.
            text = usage_text;
            return arguments_outcome::answered;
        } else if (argument == "--version") {
            text = version_text;
            return arguments_outcome::answered;
        } else if (argument == "--whole-palette") {
            parsed.whole_palette = true;
        } else {
            return wrong(text, "unknown option " + argument);
        }
    }
    if (names.size() != 2) {
        const std::string given = std::to_string(names.size()) + (names.size() == 1 ? " name" : " names");
        return wrong(text, "IN and OUT are needed, " + given + " given");
    }
    // IN is parsed first and a failure there skips OUT, so the text holds the complaint about the
    // first wrong name only.
    if (!parse_file_argument(names[0], false, parsed.in, text) ||
        !parse_file_argument(names[1], true, parsed.out, text))
        return arguments_outcome::wrong_usage;
    return arguments_outcome::run;
}
