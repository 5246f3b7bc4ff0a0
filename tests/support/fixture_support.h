// Pieces the unit-test fixtures share: a scratch directory of a test's own,
// and loading a script into the headless machine.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_control.h"
#include "platform/headless/headless_script.h"

// A fresh directory under /tmp, removed with all it holds when the test ends.
struct scratch_directory {
    std::filesystem::path path;
    std::filesystem::path previous;   // the current directory before enter

    // Makes /tmp/<prefix>-XXXXXX; with enter, it becomes the current directory.
    void make(const char* prefix, bool enter = true) {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
        if (enter) {
            previous = std::filesystem::current_path();
            std::filesystem::current_path(path);
        }
    }

    // Back to the previous directory, then removes the scratch one, even
    // where a test took away its write permission.
    void remove() {
        if (!previous.empty()) std::filesystem::current_path(previous);
        std::filesystem::permissions(path, std::filesystem::perms::all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(path);
    }
};

// Loads a script (the headless runner's language) and runs its first
// commands at once, as the runner does before the program starts.
inline void load_script(const std::string& text) {
    std::vector<script_command> commands;
    std::string error;
    ASSERT_TRUE(parse_script(text, commands, error)) << error;
    headless_load_script(commands);
    headless_run_due_commands();
}
