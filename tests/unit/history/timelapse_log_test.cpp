#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "history/timelapse_log.h"
#include "unit/history/history_fixture.h"

namespace {

using state = history_state;

class TimelapseLog : public HistoryMachine {
protected:
    void SetUp() override {
        HistoryMachine::SetUp();
        start_timelapse();
    }
    void TearDown() override {
        start_timelapse();
        HistoryMachine::TearDown();
    }

    // Every frame the timelapse replays.
    std::vector<state> replayed() {
        std::vector<state> frames;
        state s{std::vector<std::uint8_t>(page_bytes), {}};
        replay_first_frame(s.pixels.data(), s.palette);
        frames.push_back(s);
        while (replay_next_frame(s.pixels.data(), s.palette)) frames.push_back(s);
        return frames;
    }

    void noise(int first, int count) {
        for (int i = first; i < first + count && i < page_bytes; ++i)
            canvas.bytes[i] = static_cast<std::uint8_t>(random() % 256);
    }

    void new_palette() {
        for (auto& c : current_palette) c = static_cast<std::uint8_t>(random() % 64);
        apply_palette(current_palette);
    }

    std::mt19937 random{5};
};

// Steps, undos, redos and commits are logged each as the change it makes;
// what changes nothing is no frame.
TEST_F(TimelapseLog, EveryChangeIsOneFrameInOrder) {
    std::vector<state> states{now()};
    auto step = [&](int first, int count, bool palette) {
        begin_step();
        noise(first, count);
        if (palette) new_palette();
        end_step();
        states.push_back(now());
    };
    step(100, 50, false);
    step(0, page_bytes, false);
    step(0, 0, true);             // the palette alone
    begin_step();                 // a step that changes nothing
    end_step();
    std::vector<std::uint8_t> rows = canvas.bytes;
    rows[5 + 320 * 7] ^= 0x55;
    rows[319 + 320 * 134] ^= 0x0F;
    record_commit(rows.data(), 320 * 135);
    std::copy(rows.begin(), rows.begin() + 320 * 135, canvas.bytes.begin());
    states.push_back(now());
    ASSERT_TRUE(undo_step());
    states.push_back(now());
    ASSERT_TRUE(undo_step());
    states.push_back(now());      // the palette as before
    ASSERT_TRUE(redo_step());
    states.push_back(now());
    step(63990, 10, true);
    EXPECT_EQ(timelapse_changes(), states.size() - 1);
    EXPECT_TRUE(replayed() == states);
    // A replay can be made again, and a new drawing forgets every change.
    EXPECT_TRUE(replayed() == states);
    start_timelapse();
    EXPECT_EQ(timelapse_changes(), 0u);
    EXPECT_EQ(timelapse_bytes_used(), 0u);
    EXPECT_TRUE(replayed() == std::vector<state>{now()});
}

// Changes of the whole picture fill the store: every second frame is merged
// into the one after it, so the frames are every second state and the
// drawing still ends where it ends.
TEST_F(TimelapseLog, AFullStoreKeepsEverySecondFrame) {
    std::vector<state> states{now()};
    std::size_t before_thinning = 0;
    while (timelapse_thinnings() == 0) {
        before_thinning = timelapse_changes();
        noise(0, page_bytes);
        if (states.size() % 3 == 1) new_palette();   // palettes merge too
        log_change();
        states.push_back(now());
        ASSERT_LE(timelapse_bytes_used() + 4 * page_bytes, timelapse_budget);
    }
    ASSERT_GT(before_thinning, 100u);
    // The change that did not fit came after the thinning, as a frame of its own.
    const std::size_t last = states.size() - 1;
    std::vector<state> expected{states[0]};
    for (std::size_t k = 2; k < last; k += 2) expected.push_back(states[k]);
    if ((last - 1) % 2 == 1) expected.push_back(states[last - 1]);
    expected.push_back(states[last]);
    const std::vector<state> frames = replayed();
    ASSERT_EQ(frames.size(), expected.size());
    EXPECT_TRUE(frames == expected);
    EXPECT_EQ(timelapse_changes(), frames.size() - 1);
}

// Many small changes after big ones: the log never leaves its store, and the
// frames replayed are states of the drawing in their order, the last one
// the picture as it is.
TEST_F(TimelapseLog, ThinningAgainAndAgainKeepsTheDrawingInOrder) {
    std::vector<state> states{now()};
    for (int k = 0; k < 3000; ++k) {
        if (k % 3 == 0) {
            noise(0, page_bytes);
        } else {
            noise(static_cast<int>(random() % 60000), 1 + static_cast<int>(random() % 4000));
        }
        if (k % 50 == 0) new_palette();
        log_change();
        states.push_back(now());
        ASSERT_LE(timelapse_bytes_used() + 4 * page_bytes, timelapse_budget);
    }
    EXPECT_GE(timelapse_thinnings(), 2u);
    const std::vector<state> frames = replayed();
    EXPECT_EQ(frames.size(), timelapse_changes() + 1);
    EXPECT_TRUE(frames.front() == states.front());
    EXPECT_TRUE(frames.back() == states.back());
    std::size_t at = 0;
    for (std::size_t f = 1; f < frames.size(); ++f) {
        while (at < states.size() && !(states[at] == frames[f])) ++at;
        ASSERT_LT(at, states.size()) << "frame " << f << " is a state of the drawing, after frame " << f - 1;
    }
}

}  // namespace
