// The pages a box needs, over a background of colour 200 in palette 1, and a
// script whose shots the tests read back to see the frames a box showed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_control.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "support/fixture_support.h"

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        vdu_init();
        frame_page = pages.data();
        stage_page = frame_page + page_bytes;
        backdrop_page = stage_page + page_bytes;
        select_palette(1);
        // A recognisable background, so the box can be told from it.
        for (int i = 0; i < page_bytes; ++i) stage_page[i] = 200;
        scratch.make("kurel-boxes", false);
        dir = scratch.path.string();
    }
    void TearDown() override {
        frame_page = stage_page = backdrop_page = nullptr;
        headless_reset();
        scratch.remove();
    }

    // Loads a script; its commands run at the frame boundaries of the box's passes.
    static void run_script(const std::string& text) {
        load_script(text);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // The display bytes of a raw shot.
    std::vector<std::uint8_t> shot(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(page_bytes) + 768) << name;
        bytes.resize(page_bytes);
        return bytes;
    }

    static std::uint8_t at(const std::vector<std::uint8_t>& page, int x, int y) { return page[x + page_width * y]; }

    static void push_text(const char* text) {
        for (const char* c = text; *c; ++c) headless_push_key(static_cast<std::uint8_t>(*c));
    }

    std::vector<std::uint8_t> pages = std::vector<std::uint8_t>(3 * page_bytes);
    scratch_directory scratch;
    std::string dir;
};
