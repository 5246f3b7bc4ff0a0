// The runner's script parser: good lines and what they become, malformed
// lines and their messages, key names, and line numbers in whole scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_script.h"

namespace {

using codes = std::vector<std::uint8_t>;

// These tests feed text to the script parser and compare the commands or messages that come out;
// no command is carried out. parse_script_line handles one line: it returns false with a message
// for a malformed line, and true for a good one, with has_command telling a command from a blank
// or comment line. parse_script runs over a whole text, gathers the commands and puts the line
// number in front of a message. This helper serves the good single lines: it passes 7 as the line
// number and expects it back in the command.
script_command parsed(const std::string& line) {
    bool has_command = false;
    script_command command;
    std::string error;
    EXPECT_TRUE(parse_script_line(line, 7, has_command, command, error)) << line << ": " << error;
    EXPECT_TRUE(has_command) << line;
    EXPECT_EQ(command.line, 7);
    return command;
}

TEST(HeadlessScript, WaitMouseAndButtons) {
    // The five values are compared for each case, so a command must also leave at 0 the fields
    // that its op does not use.
    struct good_case {
        const char* line;
        script_op op;
        std::uint32_t frames;
        // X is in driver units, 0 to 639. "mouse" takes page columns and doubles them, so 319
        // becomes 638, while "mouseraw" keeps X as written and can reach odd values. Y is the same
        // in both. Buttons are bits: left 1, right 2, middle 4, and both is 1 + 2 = 3.
        std::int16_t x, y, buttons;
    };
    // Around the words, spaces, tabs, a trailing comment and a carriage return are ignored, and
    // letter case does not matter. The largest wait, 100000000, is itself allowed. "release" has
    // no op of its own: it is a buttons command with 0.
    const good_case cases[] = {
        {"wait 0", script_op::wait, 0, 0, 0, 0},
        {"wait 35", script_op::wait, 35, 0, 0, 0},
        {"  wait\t100000000  ", script_op::wait, 100000000, 0, 0, 0},
        {"wait 5 # settle", script_op::wait, 5, 0, 0, 0},
        {"WAIT 2\r", script_op::wait, 2, 0, 0, 0},
        {"mouse 0 0", script_op::mouse, 0, 0, 0, 0},
        {"mouse 319 199", script_op::mouse, 0, 638, 199, 0},
        {"mouse 160 100", script_op::mouse, 0, 320, 100, 0},
        {"mouseraw 639 199", script_op::mouse, 0, 639, 199, 0},
        {"mouseraw 1 2", script_op::mouse, 0, 1, 2, 0},
        {"press left", script_op::buttons, 0, 0, 0, 1},
        {"press right", script_op::buttons, 0, 0, 0, 2},
        {"press both", script_op::buttons, 0, 0, 0, 3},
        {"press middle", script_op::buttons, 0, 0, 0, 4},
        {"press Left", script_op::buttons, 0, 0, 0, 1},
        {"release", script_op::buttons, 0, 0, 0, 0},
    };
    for (const good_case& c : cases) {
        const script_command command = parsed(c.line);
        EXPECT_EQ(command.op, c.op) << c.line;
        EXPECT_EQ(command.frames, c.frames) << c.line;
        EXPECT_EQ(command.x, c.x) << c.line;
        EXPECT_EQ(command.y, c.y) << c.line;
        EXPECT_EQ(command.buttons, c.buttons) << c.line;
    }
}

TEST(HeadlessScript, KeysAndTypedText) {
    struct key_case {
        const char* line;
        codes expected;
    };
    // "key" takes a code or a name, "type" takes the rest of the line as it stands. One space
    // after "type" separates and the others are text, so "type  two" starts with a typed space and
    // a trailing space is kept. A # is text here and starts no comment; only the carriage return
    // at the end is dropped.
    const key_case cases[] = {
        {"key 0", {0}},
        {"key 255", {255}},
        {"key 65", {65}},
        {"key enter", {13}},
        {"key ESC", {27}},
        {"type abc", {'a', 'b', 'c'}},
        {"type  two  spaces ", {' ', 't', 'w', 'o', ' ', ' ', 's', 'p', 'a', 'c', 'e', 's', ' '}},
        {"type a#b", {'a', '#', 'b'}},
        {"type wait 3", {'w', 'a', 'i', 't', ' ', '3'}},
        {"type PIC.PCX\r", {'P', 'I', 'C', '.', 'P', 'C', 'X'}},
        {"  type x", {'x'}},
    };
    for (const key_case& c : cases) {
        const script_command command = parsed(c.line);
        EXPECT_EQ(command.op, script_op::keys) << c.line;
        EXPECT_EQ(command.codes, c.expected) << c.line;
    }
}

TEST(HeadlessScript, KeyNames) {
    struct name_case {
        const char* name;
        codes expected;
    };
    // Enter, esc, tab and backspace are single codes; the other keys are a 0 followed by a second
    // code. F1 to F10 run from 59 to 68, but F11 and F12 do not follow on: they are 133 and 134.
    const name_case cases[] = {
        {"enter", {13}},     {"esc", {27}},        {"tab", {9}},         {"backspace", {8}},
        {"f1", {0, 59}},     {"f2", {0, 60}},      {"f3", {0, 61}},      {"f4", {0, 62}},
        {"f5", {0, 63}},     {"f6", {0, 64}},      {"f7", {0, 65}},      {"f8", {0, 66}},
        {"f9", {0, 67}},     {"f10", {0, 68}},     {"f11", {0, 133}},    {"f12", {0, 134}},
        {"up", {0, 72}},     {"down", {0, 80}},    {"left", {0, 75}},    {"right", {0, 77}},
        {"home", {0, 71}},   {"end", {0, 79}},     {"pgup", {0, 73}},    {"pgdn", {0, 81}},
        {"insert", {0, 82}}, {"delete", {0, 83}},  {"F10", {0, 68}},
    };
    for (const name_case& c : cases) {
        codes got;
        EXPECT_TRUE(key_name_codes(c.name, got)) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
        // The same name must work through a "key" line, so the parser and the direct lookup cannot
        // drift apart.
        EXPECT_EQ(parsed(std::string("key ") + c.name).codes, c.expected) << c.name;
    }
    // The function keys end at f12 and start at f1. The space bar has no name; a script can send
    // it as code 32 or with "type".
    for (const char* unknown : {"f0", "f13", "space", "ctrl", ""}) {
        codes got;
        EXPECT_FALSE(key_name_codes(unknown, got)) << unknown;
    }
}

TEST(HeadlessScript, ShotsAndDumps) {
    struct file_case {
        const char* line;
        script_op op;
        script_page page;
        const char* file;
    };
    // The ending of the file name, in either letter case, picks the op of a shot, and the name
    // itself keeps its case. A dump takes a name with any ending or none, and unlike typed text it
    // may be followed by a comment.
    const file_case cases[] = {
        {"shot out.png", script_op::shot_png, script_page::canvas, "out.png"},
        {"shot sub/OUT.PNG", script_op::shot_png, script_page::canvas, "sub/OUT.PNG"},
        {"shot /tmp/x.raw", script_op::shot_raw, script_page::canvas, "/tmp/x.raw"},
        {"dump canvas c.bin", script_op::dump, script_page::canvas, "c.bin"},
        {"dump clipboard c", script_op::dump, script_page::clipboard, "c"},
        {"dump frame f", script_op::dump, script_page::frame, "f"},
        {"dump stage s", script_op::dump, script_page::stage, "s"},
        {"dump backdrop b # the spare page", script_op::dump, script_page::backdrop, "b"},
    };
    for (const file_case& c : cases) {
        const script_command command = parsed(c.line);
        EXPECT_EQ(command.op, c.op) << c.line;
        EXPECT_EQ(command.file, c.file) << c.line;
        // Only a dump names a page in its line. For the shots the page in the table is filler and
        // is not compared.
        if (c.op == script_op::dump) {
            EXPECT_EQ(command.page, c.page) << c.line;
        }
    }
}

TEST(HeadlessScript, BlankAndCommentLinesGiveNoCommand) {
    for (const char* line : {"", "   ", "\t", "\r", "# a comment", "   # indented", "#wait 3"}) {
        // It starts as true so that the parser has to clear it. Such lines are a success without a
        // command, and a lone carriage return counts as blank because that is what an empty line
        // of a CRLF file leaves.
        bool has_command = true;
        script_command command;
        std::string error;
        EXPECT_TRUE(parse_script_line(line, 1, has_command, command, error)) << line;
        EXPECT_FALSE(has_command) << '"' << line << '"';
    }
}

TEST(HeadlessScript, MalformedLines) {
    struct bad_case {
        const char* line;
        const char* error;
    };
    // Command words match whole, so "waiting" is not "wait". 99999999999999999999 is too large for
    // 64 bits and must be refused, not wrapped into range. "0013x" is not all digits, so it is
    // looked up as a key name and gets that message. ".png" is refused since nothing stands before
    // the ending, and "type " since nothing follows the separating space.
    const bad_case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"waiting 3", "unknown command \"waiting\""},
        {"wait", "wait needs one number of frames (0 to 100000000)"},
        {"wait x", "wait needs one number of frames (0 to 100000000)"},
        {"wait -1", "wait needs one number of frames (0 to 100000000)"},
        {"wait 1 2", "wait needs one number of frames (0 to 100000000)"},
        {"wait 100000001", "wait needs one number of frames (0 to 100000000)"},
        {"wait 99999999999999999999", "wait needs one number of frames (0 to 100000000)"},
        {"wait 3x", "wait needs one number of frames (0 to 100000000)"},
        {"mouse 10", "mouse needs two numbers, X and Y"},
        {"mouse 1 2 3", "mouse needs two numbers, X and Y"},
        {"mouse 320 0", "mouse: X must be a number from 0 to 319"},
        {"mouse -1 0", "mouse: X must be a number from 0 to 319"},
        {"mouse 0 200", "mouse: Y must be a number from 0 to 199"},
        {"mouseraw 640 0", "mouseraw: X must be a number from 0 to 639"},
        {"mouseraw 0 y", "mouseraw: Y must be a number from 0 to 199"},
        {"press", "press needs one of left, right, both, middle"},
        {"press up", "press needs one of left, right, both, middle"},
        {"press left right", "press needs one of left, right, both, middle"},
        {"release left", "release takes no arguments"},
        {"key", "key needs one code or key name"},
        {"key 256", "key code must be a number from 0 to 255"},
        {"key 0013x", "unknown key \"0013x\""},
        {"key f13", "unknown key \"f13\""},
        {"key a b", "key needs one code or key name"},
        {"type", "type needs text"},
        {"type ", "type needs text"},
        {"shot", "shot needs one file name"},
        {"shot a.bmp", "shot file must end in .png or .raw"},
        {"shot .png", "shot file must end in .png or .raw"},
        {"shot a.png b.png", "shot needs one file name"},
        {"dump canvas", "dump needs a page and a file name"},
        {"dump screen s.raw", "unknown page \"screen\" (canvas, clipboard, frame, stage, backdrop)"},
        {"dump canvas a b", "dump needs a page and a file name"},
    };
    for (const bad_case& c : cases) {
        bool has_command = true;
        script_command command;
        std::string error;
        EXPECT_FALSE(parse_script_line(c.line, 1, has_command, command, error)) << c.line;
        // The whole message is compared, and it holds no line number at this level even though one
        // was passed in.
        EXPECT_EQ(error, c.error) << c.line;
    }
}

TEST(HeadlessScript, WholeScriptKeepsOrderAndLineNumbers) {
    std::vector<script_command> commands;
    std::string error;
    ASSERT_TRUE(parse_script("# start\nkey enter\n\nwait 3\r\ntype hi\nshot a.png", commands, error)) << error;
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].op, script_op::keys);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].op, script_op::wait);
    EXPECT_EQ(commands[1].frames, 3u);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].codes, (codes {'h', 'i'}));
    EXPECT_EQ(commands[2].line, 5);
    EXPECT_EQ(commands[3].op, script_op::shot_png);
    EXPECT_EQ(commands[3].line, 6);
}

TEST(HeadlessScript, WholeScriptStopsAtFirstMalformedLine) {
    std::vector<script_command> commands;
    std::string error;
    EXPECT_FALSE(parse_script("wait 1\n\n# fine\npress hard\nbogus\n", commands, error));
    EXPECT_EQ(error, "line 4: press needs one of left, right, both, middle");
    // An empty script is valid. The list is the one used for the failed script, so it must come
    // out empty whatever that call left in it.
    EXPECT_TRUE(parse_script("", commands, error));
    EXPECT_TRUE(commands.empty());
}

}  // namespace
