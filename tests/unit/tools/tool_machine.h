// A program state for driving strokes and panel clicks through the headless
// machine: five separate pages (so the sanitizer build catches any access
// past one), palette 1, the start settings, and the first screen composed as
// the main loop does it. A script feeds the mouse and keys at frame
// boundaries while the tool under test runs its own loop.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "panel/map.h"
#include "panel/panel_drawing.h"
#include "panel/panel_mouse.h"
#include "panel/tool_settings.h"
#include "platform/headless/headless_control.h"
#include "platform/headless/headless_script.h"
#include "services/settings.h"
#include "support/fixture_support.h"
#include "tools/clipboard.h"
#include "unit/vdu/page_fixture.h"
#include "vdu/pages.h"
#include "vdu/palette.h"
#include "vdu/text.h"

class ToolMachine : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        vdu_init();
        map_count = map_count_word();
        frame_page = frame.page();
        stage_page = stage.page();
        backdrop_page = backdrop.page();
        canvas_page = canvas.page();
        clipboard_page = clipboard.page();
        enter_graphics();
        select_palette(1);
        current_tool = 1;
        left_colour = 15;
        right_colour = 0;
        spray_size = 10;
        eraser_size = 10;
        paster_transparent = true;
        transparent_colour = 0;
        panel_visible = true;
        antialias = false;
        clipboard_width = 0;
        clipboard_last_row = 0;
        set_cursor_shape(1);
        compose();
    }

    void TearDown() override {
        frame_page = stage_page = backdrop_page = canvas_page = clipboard_page = nullptr;
        panel_visible = true;
        antialias = false;
    }

    // The frame without cursor that the main loop leaves in stage_page.
    void compose() {
        copy_page(canvas_page, frame_page);
        if (panel_visible) draw_panel();
        copy_page(frame_page, stage_page);
    }

    void hide_panel() {
        panel_visible = false;
        compose();
    }

    void load(const std::string& text) {
        load_script(text);
    }

    // The mouse handling of one main-loop frame, with the script's input: any stroke or prompt it
    // starts runs to its end.
    void click(const std::string& text) {
        load(text);
        handle_mouse();
    }

    // A page filled with a pattern in which neighbouring pixels differ.
    static void fill_pattern(scratch_page& page) {
        for (int i = 0; i < page_bytes; ++i) page.bytes[i] = static_cast<std::uint8_t>(i % 251 + i / 320);
    }

    // A file name of this test's own, for shots: tests run side by side in one directory.
    static std::string own_file(const char* what) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "." + info->name() + "." + what;
    }

    // The pixels drawn in a colour by text at (x, y).
    static pixel_set text_pixels(const short_text& text, int x, int y) {
        scratch_page page;
        draw_text(text, std::int16_t(x), std::int16_t(y), 1, page.page());
        return page.pixels_not(0);
    }

    // The pixels of one colour in a rectangle of a raw shot.
    static pixel_set shot_pixels(const std::string& file, std::uint8_t colour, int x1, int y1, int x2, int y2) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pixel_set set;
        if (bytes.size() < static_cast<std::size_t>(page_bytes)) return set;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (static_cast<std::uint8_t>(bytes[x + 320 * y]) == colour) set.insert({x, y});
        return set;
    }

    scratch_page frame, stage, backdrop, canvas, clipboard;
};
