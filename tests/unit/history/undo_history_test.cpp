#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "unit/history/history_fixture.h"

namespace {

using state = history_state;

class UndoHistory : public HistoryMachine {
protected:
    // The picture and the palette in force equal s, and the display shows that palette.
    void expect_state(const state& s, const char* what, std::size_t step) {
        palette_table dac;
        read_dac(dac);
        EXPECT_TRUE(canvas.bytes == s.pixels) << what << " " << step;
        EXPECT_TRUE(current_palette == s.palette && dac == s.palette) << what << " " << step;
    }

    // A step that changes `changed` pixels from `first` on, and the palette
    // too when asked, as the file and palette commands make it.
    void command_step(int first, int changed, bool palette) {
        begin_step();
        for (int i = first; i < first + changed && i < page_bytes; ++i) {
            canvas.bytes[i] = static_cast<std::uint8_t>(canvas.bytes[i] ^ (1 + random() % 255));
        }
        if (palette) {
            for (auto& c : current_palette) c = static_cast<std::uint8_t>(random() % 64);
            apply_palette(current_palette);
        }
        end_step();
    }

    // A stroke's commit of the rows 0..134 of stage.
    void commit_step(int x, int y, std::uint8_t colour) {
        std::vector<std::uint8_t> stage = canvas.bytes;
        stage[x + 320 * y] = colour;
        record_commit(stage.data(), 320 * 135);
        std::copy(stage.begin(), stage.begin() + 320 * 135, canvas.bytes.begin());
    }

    std::mt19937 random{11};
};


TEST_F(UndoHistory, HundredStepsOfEveryPixelAndThePaletteFit) {
    std::vector<state> states{now()};
    for (int step = 0; step < 130; ++step) {
        command_step(0, page_bytes, true);
        states.push_back(now());
        ASSERT_GE(undoable_steps(), std::min<std::size_t>(states.size() - 1, history_min_steps));
        ASSERT_LE(history_bytes_used(), history_budget);
    }
    const std::size_t kept = undoable_steps();
    EXPECT_GE(kept, history_min_steps);
    EXPECT_LT(kept, 130u) << "the oldest steps were dropped";
    RecordProperty("kept", static_cast<int>(kept));
    RecordProperty("bytes", static_cast<int>(history_bytes_used()));
    for (std::size_t k = 1; k <= kept; ++k) {
        ASSERT_TRUE(undo_step());
        expect_state(states[states.size() - 1 - k], "undo", k);
    }
    EXPECT_FALSE(undo_step());
    expect_state(states[states.size() - 1 - kept], "nothing more to undo", kept);
    for (std::size_t k = kept; k >= 1; --k) {
        ASSERT_TRUE(redo_step());
        expect_state(states[states.size() - k], "redo", k);
    }
    EXPECT_FALSE(redo_step());
}

// Steps of mixed sizes go round the store several times.
TEST_F(UndoHistory, MixedStepsGoRoundTheStore) {
    std::vector<state> states{now()};
    for (int step = 0; step < 600; ++step) {
        switch (step % 4) {
            case 0: command_step(0, page_bytes, step % 8 == 0); break;
            case 1: command_step(static_cast<int>(random() % 30000), 30000, false); break;
            case 2: commit_step(static_cast<int>(random() % 320), static_cast<int>(random() % 135), 200); break;
            default: command_step(static_cast<int>(random() % 60000), 500 + static_cast<int>(random() % 3000), true);
        }
        states.push_back(now());
        ASSERT_GE(undoable_steps(), std::min<std::size_t>(states.size() - 1, history_min_steps));
        ASSERT_LE(history_bytes_used(), history_budget);
    }
    const std::size_t kept = undoable_steps();
    for (std::size_t k = 1; k <= kept; ++k) {
        ASSERT_TRUE(undo_step());
        expect_state(states[states.size() - 1 - k], "undo", k);
    }
    EXPECT_FALSE(undo_step());
    for (std::size_t k = kept; k >= 1; --k) ASSERT_TRUE(redo_step());
    expect_state(states.back(), "redone to the end", 0);
}

TEST_F(UndoHistory, ANewStepDropsWhatCouldBeRedone) {
    const state start = now();
    commit_step(1, 1, 9);
    commit_step(2, 2, 9);
    ASSERT_TRUE(undo_step());
    commit_step(3, 3, 9);
    EXPECT_EQ(redoable_steps(), 0u);
    EXPECT_FALSE(redo_step());
    ASSERT_TRUE(undo_step());
    ASSERT_TRUE(undo_step());
    expect_state(start, "two undos", 2);
    EXPECT_FALSE(undo_step());
}

TEST_F(UndoHistory, AChangeOfNothingIsNoStep) {
    begin_step();
    end_step();
    std::vector<std::uint8_t> same = canvas.bytes;
    record_commit(same.data(), 320 * 135);
    begin_step();
    select_palette(1);
    end_step();
    EXPECT_EQ(undoable_steps(), 0u);
    EXPECT_FALSE(undo_step());
}

// The palette in force can change without a step (a clipboard picture
// opened): undo still gives the palette before the step, redo the one after.
TEST_F(UndoHistory, PaletteChangedOutsideAStep) {
    const state before = now();
    command_step(100, 50, true);
    const state after = now();
    select_palette(3);
    ASSERT_TRUE(undo_step());
    expect_state(before, "undo", 1);
    ASSERT_TRUE(redo_step());
    expect_state(after, "redo", 1);
}

// A hold is one step however many changes it makes; a step begun meanwhile
// ends it first, and so does an undo.
TEST_F(UndoHistory, HeldStepEndsWhenAnotherBegins) {
    const state start = now();
    for (int pass = 0; pass < 5; ++pass) {
        hold_step();
        canvas.bytes[pass] = 50;
    }
    const state held = now();
    command_step(1000, 10, false);
    EXPECT_EQ(undoable_steps(), 2u);
    ASSERT_TRUE(undo_step());
    expect_state(held, "the command undone", 1);
    hold_step();
    canvas.bytes[7] = 60;
    ASSERT_TRUE(undo_step());   // ends the second hold and undoes it
    expect_state(held, "the second hold undone", 2);
    ASSERT_TRUE(undo_step());
    expect_state(start, "the first hold undone", 3);
}

}  // namespace
