// The runner's script parser and the key names.
#include "platform/headless/headless_script.h"

#include <cctype>
#include <cstddef>

namespace {

// Turns script text into a list of commands and stops at the first malformed line. parse_script
// cuts the text into lines and puts the line number in front of an error; parse_script_line deals
// with "type" itself, because that text must not be split, and passes other lines as words to
// parse_words. Numbers are checked against their range before they are narrowed, and key names
// become the codes meant for the key buffer. A command is filled in while its words are being
// checked, so it counts only when the result is true and has_command is set.
std::string lower(const std::string& word) {
    std::string result = word;
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool ends_with(const std::string& text, const std::string& tail) {
    // The text must be longer than the tail, so a file name of just ".png" is refused.
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The whitespace-separated words of text, up to a "#".
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        if (i >= text.size() || text[i] == '#') break;
        // A "#" ends a word even without a blank before it: "wait 5#x" gives "wait" and "5". A
        // file name therefore cannot contain one.
        std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]) && text[i] != '#') ++i;
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

// A decimal number of digits only, within low..high.
bool number_in(const std::string& word, std::uint32_t low, std::uint32_t high, std::uint32_t& value) {
    // Ten digits always fit in 64 bits, so a number too big for 32 bits, such as 4294967296, fails
    // the range check below and does not wrap to a small one.
    if (word.empty() || word.size() > 10) return false;
    std::uint64_t n = 0;
    for (char c : word) {
        // Signs are refused too, so "-1" and "+5" are not numbers. On failure value keeps what it
        // held.
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n < low || n > high) return false;
    value = static_cast<std::uint32_t>(n);
    return true;
}

// An extended key puts a 0 in front of its code, which tells it apart from a plain code with the
// same number.
struct named_key {
    const char* name;
    bool extended;
    std::uint8_t code;
};

// Names must be in lower case here: the word looked up is lowered first and then compared exactly.
constexpr named_key named_keys[] = {
    {"enter", false, 13}, {"esc", false, 27},   {"tab", false, 9},     {"backspace", false, 8},
    {"f1", true, 59},     {"f2", true, 60},     {"f3", true, 61},      {"f4", true, 62},
    {"f5", true, 63},     {"f6", true, 64},     {"f7", true, 65},      {"f8", true, 66},
    {"f9", true, 67},     {"f10", true, 68},    {"f11", true, 133},    {"f12", true, 134},
    {"up", true, 72},     {"down", true, 80},   {"left", true, 75},    {"right", true, 77},
    {"home", true, 71},   {"end", true, 79},    {"pgup", true, 73},    {"pgdn", true, 81},
    {"insert", true, 82}, {"delete", true, 83},
};

struct named_page {
    const char* name;
    script_page page;
};

constexpr named_page named_pages[] = {
    {"canvas", script_page::canvas}, {"clipboard", script_page::clipboard}, {"frame", script_page::frame},
    {"stage", script_page::stage},   {"backdrop", script_page::backdrop},
};

// Shared by both mouse commands, which differ only in range and scale. "mouse 160 100" is stored
// as x 320, y 100; the largest column, 319, becomes 638.
bool parse_mouse(const std::vector<std::string>& words, std::uint32_t x_high, std::uint32_t x_scale,
                 script_command& command, std::string& error) {
    std::uint32_t x = 0, y = 0;
    if (words.size() != 3) {
        error = words[0] + " needs two numbers, X and Y";
        return false;
    }
    if (!number_in(words[1], 0, x_high, x)) {
        error = words[0] + ": X must be a number from 0 to " + std::to_string(x_high);
        return false;
    }
    if (!number_in(words[2], 0, 199, y)) {
        error = words[0] + ": Y must be a number from 0 to 199";
        return false;
    }
    command.op = script_op::mouse;
    command.x = static_cast<std::int16_t>(x * x_scale);
    command.y = static_cast<std::int16_t>(y);
    return true;
}

bool parse_words(const std::vector<std::string>& words, script_command& command, std::string& error) {
    const std::string verb = lower(words[0]);
    if (verb == "wait") {
        // Zero is allowed and makes no pause.
        if (words.size() != 2 || !number_in(words[1], 0, 100000000, command.frames)) {
            error = "wait needs one number of frames (0 to 100000000)";
            return false;
        }
        command.op = script_op::wait;
        return true;
    }
    if (verb == "mouse") return parse_mouse(words, 319, 2, command, error);
    if (verb == "mouseraw") return parse_mouse(words, 639, 1, command, error);
    if (verb == "press") {
        // A wrong number of words leaves this empty, which matches no button and ends in the same
        // error as an unknown name.
        const std::string which = words.size() == 2 ? lower(words[1]) : "";
        // The mask replaces the one before it: "press left" followed by "press right" leaves only
        // the right button held.
        command.op = script_op::buttons;
        if (which == "left") command.buttons = 1;
        else if (which == "right") command.buttons = 2;
        else if (which == "both") command.buttons = 3;
        else if (which == "middle") command.buttons = 4;
        else {
            error = "press needs one of left, right, both, middle";
            return false;
        }
        return true;
    }
    if (verb == "release") {
        if (words.size() != 1) {
            error = "release takes no arguments";
            return false;
        }
        command.op = script_op::buttons;
        command.buttons = 0;
        return true;
    }
    if (verb == "key") {
        command.op = script_op::keys;
        std::uint32_t code = 0;
        if (words.size() != 2) {
            error = "key needs one code or key name";
            return false;
        }
        // Digits are tried as a code before names, so "key 5" gives code 5 and not the character
        // "5", which is 53. An extended key given by number needs two commands, 0 and then its
        // scan code.
        if (number_in(words[1], 0, 255, code)) {
            command.codes = {static_cast<std::uint8_t>(code)};
            return true;
        }
        // Digits that failed the range check, such as 300, get an error about the range and not
        // one about an unknown key.
        if (words[1].find_first_not_of("0123456789") == std::string::npos) {
            error = "key code must be a number from 0 to 255";
            return false;
        }
        if (!key_name_codes(words[1], command.codes)) {
            error = "unknown key \"" + words[1] + "\"";
            return false;
        }
        return true;
    }
    if (verb == "shot") {
        if (words.size() != 2) {
            error = "shot needs one file name";
            return false;
        }
        // Only the ending is tested in lower case; the name stored below keeps its letters, which
        // matters where file names are case-sensitive.
        const std::string name = lower(words[1]);
        if (ends_with(name, ".png")) command.op = script_op::shot_png;
        else if (ends_with(name, ".raw")) command.op = script_op::shot_raw;
        else {
            error = "shot file must end in .png or .raw";
            return false;
        }
        command.file = words[1];
        return true;
    }
    if (verb == "dump") {
        if (words.size() != 3) {
            error = "dump needs a page and a file name";
            return false;
        }
        const std::string name = lower(words[1]);
        for (const named_page& p : named_pages) {
            if (name == p.name) {
                command.op = script_op::dump;
                command.page = p.page;
                // Unlike a shot, a dump has one format, so the file name may have any ending.
                command.file = words[2];
                return true;
            }
        }
        error = "unknown page \"" + words[1] + "\" (canvas, clipboard, frame, stage, backdrop)";
        return false;
    }
    error = "unknown command \"" + words[0] + "\"";
    return false;
}

}  // namespace

bool key_name_codes(const std::string& name, std::vector<std::uint8_t>& codes) {
    const std::string wanted = lower(name);
    for (const named_key& key : named_keys) {
        if (wanted == key.name) {
            // Cleared only on a match, so an unknown name leaves codes as they were. "F1" gives 0,
            // 59 and "enter" gives 13.
            codes.clear();
            if (key.extended) codes.push_back(0);
            codes.push_back(key.code);
            return true;
        }
    }
    return false;
}

bool parse_script_line(const std::string& line, int line_number, bool& has_command, script_command& command,
                       std::string& error) {
    has_command = false;
    // A copy, from which the line end is cut; the carriage return of a CR LF file would otherwise
    // become part of the last word or of the typed text.
    std::string text = line;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();

    // Starts from the defaults, because "type" appends its codes and would add to those of an
    // earlier line.
    command = script_command {};
    command.line = line_number;

    // "type" takes the rest of the line as it stands, "#" and blanks included.
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    // The keyword must end the line or be followed by a blank, so "typed" goes on to the other
    // commands and is refused there.
    if (text.size() - start >= 4 && lower(text.substr(start, 4)) == "type" &&
        (text.size() - start == 4 || is_blank(text[start + 4]))) {
        // Skips exactly one blank after the keyword; a second one is typed. For a bare "type" this
        // lies one past the end of the text, hence the >= below.
        const std::size_t from = start + 5;
        if (from >= text.size()) {
            error = "type needs text";
            return false;
        }
        command.op = script_op::keys;
        for (std::size_t i = from; i < text.size(); ++i) command.codes.push_back(static_cast<std::uint8_t>(text[i]));
        has_command = true;
        return true;
    }

    const std::vector<std::string> words = words_of(text);
    // A blank or comment line is no error: the result is true with has_command still false.
    if (words.empty()) return true;
    if (!parse_words(words, command, error)) return false;
    has_command = true;
    return true;
}

bool parse_script(const std::string& text, std::vector<script_command>& commands, std::string& error) {
    // After a failure the list holds the commands of the lines before the bad one.
    commands.clear();
    std::size_t position = 0;
    int line_number = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        // The last line needs no newline.
        if (end == std::string::npos) end = text.size();
        // Blank and comment lines count too, so the number agrees with the script as seen in an
        // editor.
        ++line_number;
        bool has_command = false;
        script_command command;
        std::string line_error;
        if (!parse_script_line(text.substr(position, end - position), line_number, has_command, command,
                               line_error)) {
            error = "line " + std::to_string(line_number) + ": " + line_error;
            return false;
        }
        if (has_command) commands.push_back(command);
        // Goes past the newline; after the last line this is at or beyond the end, so a final
        // newline adds no empty line.
        position = end + 1;
    }
    return true;
}
