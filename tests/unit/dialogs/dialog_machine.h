// A program state for running the file pickers and the file commands
// through the headless machine: five separate pages, palette 1, the start
// values of the listing, and each test in a scratch directory of its own.
// A script feeds the mouse and keys at frame boundaries; once it has run out
// a dialog that still waits for a key stops the test binary loudly (exit 3)
// instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/directory_listing.h"
#include "platform/headless/headless_control.h"
#include "platform/headless/headless_script.h"
#include "unit/vdu/page_fixture.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "support/fixture_support.h"

using byte_vector = std::vector<std::uint8_t>;

inline void PrintTo(const short_text& text, std::ostream* out) { *out << '"' << text.view() << '"'; }

class DialogMachine : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        vdu_init();
        frame_page = frame.page();
        stage_page = stage.page();
        backdrop_page = backdrop.page();
        canvas_page = canvas.page();
        clipboard_page = clipboard.page();
        enter_graphics();
        select_palette(1);
        open_pattern = "*.kr3";
        open_directory.clear();
        // The pointer rests outside every dialog.
        headless_set_mouse(2 * 5, 195);

        scratch_.make("kurel-dialogs");
        dir_ = scratch_.path;
    }
    void TearDown() override {
        scratch_.remove();
        frame_page = stage_page = backdrop_page = canvas_page = clipboard_page = nullptr;
        headless_reset();
    }

    // Loads a script (the headless runner's language) and runs its first
    // commands at once, as the runner does before the program starts.
    static void script(const std::string& text) {
        load_script(text + "\nwait 1\n");
    }

    // Empties the scratch directory, which stays the current one.
    void clear_directory() {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(entry);
    }

    static void touch(const std::string& name, const byte_vector& bytes = {}) {
        std::filesystem::path path(name);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Empty files n100.kr3, n101.kr3 and so on.
    static void numbered_files(int count) {
        for (int i = 0; i < count; ++i) {
            // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on
            // "literal" + std::string in optimised builds.
            std::string name = "n";
            name += std::to_string(100 + i);
            name += ".kr3";
            touch(name);
        }
    }

    static byte_vector file_bytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return byte_vector(std::istreambuf_iterator<char>(in), {});
    }

    // The names of the latest listing.
    static std::vector<std::string> listed(const listing_state& d) {
        std::vector<std::string> names;
        for (int i = 0; i < d.file_count; ++i) names.emplace_back(file_names[i].view());
        return names;
    }

    scratch_page frame, stage, backdrop, canvas, clipboard;
    scratch_directory scratch_;
    std::filesystem::path dir_;
};
