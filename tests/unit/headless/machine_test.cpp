// The headless machine: frames and the virtual clock, keys, mouse, heap,
// random numbers, and the script run at frame boundaries with its stop rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless_control.h"
#include "platform/platform.h"

namespace {

// These tests drive the machine through the platform calls a program makes and look at the outcome
// through the headless_ functions. Time is virtual: a frame is 1000 ticks, and it passes by page
// copies, by polls, by waits or by a read that finds no key. Frames in turn carry a loaded script
// forward, and the script fills the key buffer and moves the mouse. A script needs
// headless_load_script and then headless_run_due_commands before the first frame. The machine's
// state is shared by the whole process, so the fixture resets it on both sides of each test.
class HeadlessMachine : public ::testing::Test {
protected:
    void SetUp() override { headless_reset(); }
    void TearDown() override { headless_reset(); }

    // A bad script is reported with EXPECT and the test goes on, because the ASSERT macros of
    // gtest return without a value and do not compile in a function that returns a vector.
    static std::vector<script_command> script_of(const std::string& text) {
        std::vector<script_command> commands;
        std::string error;
        EXPECT_TRUE(parse_script(text, commands, error)) << error;
        return commands;
    }
    static void poll_mouse(int times) {
        std::int16_t b = 0, x = 0, y = 0;
        for (int i = 0; i < times; ++i) mouse_driver_state(b, x, y);
    }
};

TEST_F(HeadlessMachine, FramePassesAtEachCopyAndEveryThousandPolls) {
    display_frame_copied();
    display_frame_copied();
    EXPECT_EQ(headless_frame_count(), 2u);
    EXPECT_EQ(headless_clock_ticks(), 2000u);

    poll_mouse(999);
    EXPECT_EQ(headless_frame_count(), 2u);
    poll_mouse(1);
    EXPECT_EQ(headless_frame_count(), 3u);

    // A copied frame starts the poll count afresh.
    poll_mouse(600);
    display_frame_copied();
    for (int i = 0; i < 999; ++i) key_waiting();
    EXPECT_EQ(headless_frame_count(), 4u);
    key_waiting();
    EXPECT_EQ(headless_frame_count(), 5u);

    // Drawing that is not a whole-page copy, and the DAC, pass no time.
    display_memory_changed();
    write_dac_entry(1, 2, 3, 4);
    EXPECT_EQ(headless_frame_count(), 5u);
}

TEST_F(HeadlessMachine, WaitAdvancesTheClockAcrossFrameBoundaries) {
    // Ticks and frames are running totals, since the clock is not reset between steps. The second
    // 10 ms brings 700 to 1400 ticks, which is one frame and 400 ticks left over; the 500 ms then
    // add 35000 and reach 36400.
    struct wait_case {
        std::uint32_t ms;
        std::uint64_t ticks, frames;
    };
    // 70 ticks a millisecond; a frame is 1000 ticks.
    const wait_case steps[] = {
        {10, 700, 0}, {10, 1400, 1}, {500, 36400, 36}, {0, 36400, 36}, {640, 81200, 81},
    };
    for (const wait_case& step : steps) {
        wait_ms(step.ms);
        EXPECT_EQ(headless_clock_ticks(), step.ticks) << step.ms;
        EXPECT_EQ(headless_frame_count(), step.frames) << step.ms;
    }
    // A copy in the middle of a frame finishes that frame.
    display_frame_copied();
    // The copy moves the clock from 81200 to the next multiple of 1000, so it adds 800 ticks here
    // and not a full 1000.
    EXPECT_EQ(headless_clock_ticks(), 82000u);
}

TEST_F(HeadlessMachine, TimeOfDayFollowsTheVirtualClock) {
    struct time_case {
        std::uint32_t wait;
        int h, m, s, hundredths;
    };
    // The waits add up, from a start at 12:00:00.00. 10 + 990 ms make one second, 59000 more make
    // the minute, 3540000 more the hour, and the last 11 hours take 13:00 to midnight, where the
    // hour wraps to 0.
    const time_case steps[] = {
        {0, 12, 0, 0, 0}, {10, 12, 0, 0, 1}, {990, 12, 0, 1, 0}, {59000, 12, 1, 0, 0}, {3540000, 13, 0, 0, 0},
        {39600000, 0, 0, 0, 0},
    };
    for (const time_case& step : steps) {
        wait_ms(step.wait);
        // 99 is expected in none of the steps, so an output left unwritten fails the comparison.
        std::uint8_t h = 99, m = 99, s = 99, c = 99;
        read_time_of_day(h, m, s, c);
        EXPECT_EQ(h, step.h) << step.wait;
        EXPECT_EQ(m, step.m) << step.wait;
        EXPECT_EQ(s, step.s) << step.wait;
        EXPECT_EQ(c, step.hundredths) << step.wait;
    }
}

TEST_F(HeadlessMachine, KeyBufferGivesCodesInOrder) {
    EXPECT_FALSE(key_waiting());
    std::vector<std::uint8_t> f1;
    ASSERT_TRUE(key_name_codes("f1", f1));
    headless_push_keys(f1);
    headless_push_key('x');
    EXPECT_TRUE(key_waiting());
    // The buffer counts codes and not keys: f1 is the pair 0, 59, and the x makes three. A 0 from
    // next_key_code is therefore a real code, the first half of such a pair.
    EXPECT_EQ(headless_keys_waiting(), 3u);
    EXPECT_EQ(next_key_code(), 0);
    EXPECT_EQ(next_key_code(), 59);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(next_key_code(), 'x');
    EXPECT_FALSE(key_waiting());
}

TEST_F(HeadlessMachine, BlockingReadWithoutScriptAbortsLoudly) {
    // With no script nothing could fill the buffer, so the read must die instead of waiting for
    // ever. The death test runs it in a child process.
    EXPECT_DEATH(next_key_code(), "empty key buffer and no script");
}

TEST_F(HeadlessMachine, MouseDriver) {
    std::int16_t b = -1, x = -1, y = -1;
    // The reset answers -1 when a mouse is there and 0 when there is none. X runs over 0 to 639,
    // twice the page width, so the start at 320, 100 is the middle.
    EXPECT_EQ(mouse_driver_reset(), -1);
    mouse_driver_state(b, x, y);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 100);
    headless_set_mouse(639, 199);
    headless_set_buttons(3);
    mouse_driver_state(b, x, y);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 199);
    headless_set_no_mouse(true);
    EXPECT_EQ(mouse_driver_reset(), 0);
}

TEST_F(HeadlessMachine, HeapGivesFiveBlocksAtFixedSegments) {
    EXPECT_EQ(largest_free_block(), 640u * 1024);
    // This sets only the figure that is reported: it is one byte short of five blocks of 64000,
    // yet the five allocations below still succeed.
    headless_set_free_memory(319999);
    EXPECT_EQ(largest_free_block(), 319999u);

    std::uint8_t* blocks[5];
    for (int i = 0; i < 5; ++i) {
        blocks[i] = allocate_page();
        ASSERT_NE(blocks[i], nullptr);
        std::uint32_t segment = 1, offset = 1;
        page_address(blocks[i], segment, offset);
        // Segments count 16-byte units, so a step of 0x0FA0 (4000) is 64000 bytes and the blocks
        // lie end to end. Block 2 is at 0x1000 + 0x1F40 = 0x2F40.
        EXPECT_EQ(segment, 0x1000u + 0x0FA0u * i);
        EXPECT_EQ(offset, 0u);
        for (std::size_t j = 0; j < display_bytes; j += 997) ASSERT_EQ(blocks[i][j], 0);
        blocks[i][display_bytes - 1] = 7;   // the whole block is writable
    }
    EXPECT_EQ(allocate_page(), nullptr);
    release_page(blocks[2]);
    // The released block is the only free one, so its segment must come back.
    std::uint8_t* again = allocate_page();
    ASSERT_NE(again, nullptr);
    std::uint32_t segment = 0, offset = 0;
    page_address(again, segment, offset);
    EXPECT_EQ(segment, 0x1000u + 2 * 0x0FA0u);
}

TEST_F(HeadlessMachine, RandomNumbersAreDeterministicAndInRange) {
    // A limit of 0 gives 0 and uses up no number: the 50 draws after it equal the 50 drawn
    // straight after seeding with 1. That also shows that a reset leaves the machine as if seeded
    // with 1.
    EXPECT_EQ(random_below(0), 0);
    std::vector<std::uint16_t> first;
    for (int i = 0; i < 50; ++i) first.push_back(random_below(1000));
    headless_set_seed(1);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(random_below(1000), first[i]);

    headless_set_seed(2);
    std::vector<std::uint16_t> other;
    for (int i = 0; i < 50; ++i) other.push_back(random_below(1000));
    EXPECT_NE(first, other);

    // The seed is fixed at 2, so whether 2000 draws reach each value from 0 to 6 does not vary
    // from run to run.
    std::set<std::uint16_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::uint16_t v = random_below(7);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);

    // seed_random depends on the seed and the time of day, and on nothing else.
    auto seeded_draws = [](std::uint32_t seed, std::uint32_t wait) {
        // The reset puts the clock back to noon, so the wait alone decides the time of day that
        // seed_random sees. The draws stand in braces, which C++ evaluates from left to right.
        headless_reset();
        headless_set_seed(seed);
        wait_ms(wait);
        seed_random();
        return std::vector<std::uint16_t> {random_below(60000), random_below(60000), random_below(60000)};
    };
    EXPECT_EQ(seeded_draws(1, 100), seeded_draws(1, 100));
    EXPECT_NE(seeded_draws(1, 100), seeded_draws(1, 200));
    EXPECT_NE(seeded_draws(1, 100), seeded_draws(5, 100));
}

TEST_F(HeadlessMachine, DacKeepsSixBitsAndModeSetClearsDisplay) {
    // Only the low six bits are kept: 64 becomes 0 and 255 becomes 63. The DAC array holds three
    // bytes an entry, red first, so entry 200 starts at 600.
    write_dac_entry(200, 63, 64, 255);
    std::uint8_t r = 0, g = 0, b = 0;
    read_dac_entry(200, r, g, b);
    EXPECT_EQ(r, 63);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 63);
    EXPECT_EQ(headless_dac()[600], 63);

    EXPECT_EQ(headless_video_mode(), 3);
    display_memory()[123] = 9;
    // Setting text mode 3 must leave the display bytes alone; setting 13h clears them.
    video_bios_set_mode(3);
    EXPECT_EQ(headless_display()[123], 9);
    video_bios_set_mode(0x13);
    EXPECT_EQ(headless_video_mode(), 0x13);
    EXPECT_EQ(headless_display()[123], 0);
}

TEST_F(HeadlessMachine, ConsoleIsRecorded) {
    console_write("ab", 2);
    console_end_line();
    console_write("c", 1);
    EXPECT_EQ(headless_console_text(), "ab\nc");
}

TEST_F(HeadlessMachine, ScriptCommandsRunAtFrameBoundaries) {
    headless_load_script(script_of("key 1\nmouse 10 20\nwait 3\nkey 2\npress both\nwait 0\nkey 3\nwait 2\nrelease\n"));
    // Loading runs nothing. The first call of headless_run_due_commands carries out the commands
    // up to the first wait.
    EXPECT_EQ(headless_keys_waiting(), 0u);
    headless_run_due_commands();   // before the program starts
    EXPECT_EQ(headless_keys_waiting(), 1u);
    std::int16_t b = 0, x = 0, y = 0;
    mouse_driver_state(b, x, y);
    // The script's mouse command takes page coordinates, so X 10 reaches the driver as 20.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(b, 0);

    headless_pass_frame();
    headless_pass_frame();
    EXPECT_EQ(headless_keys_waiting(), 1u);
    headless_pass_frame();   // frame 3: everything up to "wait 2", "wait 0" included
    EXPECT_EQ(headless_keys_waiting(), 3u);
    mouse_driver_state(b, x, y);
    EXPECT_EQ(b, 3);
    EXPECT_FALSE(headless_script_run_out());

    // A wait counts from the frame in which it was reached, so "wait 2" met at frame 3 ends at
    // frame 5.
    headless_pass_frame();
    headless_pass_frame();
    mouse_driver_state(b, x, y);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(headless_script_run_out());
    EXPECT_EQ(next_key_code(), 1);
    EXPECT_EQ(next_key_code(), 2);
    EXPECT_EQ(next_key_code(), 3);
}

TEST_F(HeadlessMachine, BlockingReadLetsFramesPassUntilTheScriptGivesAKey) {
    headless_load_script(script_of("wait 40\nkey 65\n"));
    headless_run_due_commands();
    // The read passes frames by itself while the buffer is empty and returns in the frame that
    // brings the key, so the count stops at exactly 40.
    EXPECT_EQ(next_key_code(), 65);
    EXPECT_EQ(headless_frame_count(), 40u);
}

TEST_F(HeadlessMachine, ScriptEndStopsTheProgramWhenItAsksForAKey) {
    auto run_out_then = [](void (*ask)()) {
        // Each run happens in the child of a death test and starts from a reset machine. Reading
        // the 65 uses up the script at frame 12 and empties the buffer, so whatever ask does next
        // must end the program with code 3.
        headless_reset();
        std::vector<script_command> commands;
        std::string error;
        parse_script("wait 12\nkey 65\n", commands, error);
        headless_load_script(commands);
        headless_run_due_commands();
        EXPECT_EQ(next_key_code(), 65);
        ask();
    };
    EXPECT_EXIT(run_out_then([] { key_waiting(); }), ::testing::ExitedWithCode(3), "^script ended at frame 12\n$");
    EXPECT_EXIT(run_out_then([] { next_key_code(); }), ::testing::ExitedWithCode(3),
                "^script ended at frame 12\n$");
    // Keys still in the buffer are read first.
    EXPECT_EXIT(
        {
            headless_load_script(script_of("key 1\nkey 2\n"));
            headless_run_due_commands();
            if (key_waiting() && next_key_code() == 1 && key_waiting() && next_key_code() == 2) key_waiting();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "^script ended at frame 0\n$");
}

TEST_F(HeadlessMachine, ScriptEndStopsAProgramThatNeverAsksAfter7000Frames) {
    // The allowance of 7000 frames starts when the script runs out, here at frame 5. Frame 7004 is
    // still within it and the child reaches its own exit with 0; frame 7005 stops the endless loop
    // below.
    EXPECT_EXIT(
        {
            headless_load_script(script_of("wait 5\n"));
            headless_run_due_commands();
            for (int i = 0; i < 7004; ++i) display_frame_copied();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            headless_load_script(script_of("wait 5\n"));
            headless_run_due_commands();
            for (;;) display_frame_copied();
        },
        ::testing::ExitedWithCode(3), "^script ended at frame 7005\n$");
}

// The last text has no line end, so it appears only if exit_program flushes it. Standard output is
// flushed before it is redirected, or text buffered earlier would land in front of "bye" and break
// the match.
TEST_F(HeadlessMachine, ExitProgramExitsWithItsCodeAndFlushesTheConsole) {
    // The death test sees standard error only: the child's standard output goes there too.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            console_write("bye", 3);
            console_end_line();
            console_write("no line end", 11);
            exit_program(1);
        },
        ::testing::ExitedWithCode(1), "^bye\nno line end$");
}

}  // namespace
