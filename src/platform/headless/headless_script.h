// The runner's script: one command a line, parsed whole before the program
// starts so that a malformed line never stops a run half-way.
//
//   wait N              let N frames pass before the next command
//   mouse X Y           pointer at screen column X (driver x 2X), row Y
//   mouseraw X Y        pointer at driver x X (0..639), row Y
//   press left|right|both|middle    hold these buttons (1, 2, 3, 4)
//   release             no button held
//   key CODE            a number 0..255 or a key name (see key_name_codes)
//   type TEXT           every character after "type " as one code
//   shot FILE           .png or .raw of what the display shows
//   dump PAGE FILE      canvas, clipboard, frame, stage or backdrop
//
// Blank lines are ignored and "#" starts a comment, on a line of its own or
// after a command's arguments; the text of "type" is taken whole.
// Keywords are matched ignoring letter case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class script_op { wait, mouse, buttons, keys, shot_png, shot_raw, dump };

// The published pages, in the order publish_program_state gives them.
enum class script_page { frame = 0, stage = 1, backdrop = 2, canvas = 3, clipboard = 4 };

struct script_command {
    script_op op = script_op::wait;
    int line = 0;                     // 1-based line of the script
    std::uint32_t frames = 0;         // wait
    std::int16_t x = 0, y = 0;        // mouse: driver x 0..639, row 0..199
    std::int16_t buttons = 0;         // buttons: the driver's mask
    std::vector<std::uint8_t> codes;  // keys
    script_page page = script_page::canvas;  // dump
    std::string file;                 // shot, dump
};

// The codes one key name puts into the key buffer (one code, or 0 then the
// scan code for an extended key); false for an unknown name.
bool key_name_codes(const std::string& name, std::vector<std::uint8_t>& codes);

// Parses one line. Returns false with an error (without the "line N: "
// prefix) when the line is malformed; true otherwise, with has_command
// false for a blank or comment line.
bool parse_script_line(const std::string& line, int line_number, bool& has_command,
                       script_command& command, std::string& error);

// Parses a whole script text. On the first malformed line returns false and
// sets error to "line N: ...".
bool parse_script(const std::string& text, std::vector<script_command>& commands, std::string& error);
