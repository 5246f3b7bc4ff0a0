// The machine the history suites run on: a canvas page in graphics mode with
// palette 1 in force and an empty history, and the state of picture and palette.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "history/undo_history.h"
#include "platform/headless/headless_control.h"
#include "unit/vdu/page_fixture.h"
#include "vdu/palette.h"

struct history_state {
    std::vector<std::uint8_t> pixels;
    palette_table palette;
    bool operator==(const history_state&) const = default;
};

class HistoryMachine : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        vdu_init();
        canvas_page = canvas.page();
        enter_graphics();
        select_palette(1);
        clear_history();
    }
    void TearDown() override {
        clear_history();
        canvas_page = nullptr;
    }

    history_state now() const { return {canvas.bytes, current_palette}; }

    scratch_page canvas;
};
