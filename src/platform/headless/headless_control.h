// The headless machine's own controls: what the runner and the unit tests use
// to drive it directly (keys, mouse, options, the script) and to look at it
// (frames passed, display memory, DAC, console text). Internal to the
// headless backend and its tests; the program sees only platform.h.
//
// Time is a virtual clock in 1/70000 s ticks; a frame is 1000 ticks, so the
// frame count is always the clock divided by 1000. Nothing sleeps for real.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_script.h"

constexpr std::uint64_t ticks_per_frame = 1000;
constexpr std::uint64_t ticks_per_second = 70000;
constexpr std::uint32_t polls_per_frame = 1000;      // input polls without a frame that count as one
constexpr std::uint64_t frames_after_script = 7000;  // backstop once the script has run out
constexpr std::uint32_t default_free_memory = 640 * 1024;
constexpr std::uint32_t default_seed = 1;
constexpr int script_ended_exit_code = 3;
constexpr int runner_failure_exit_code = 4;          // a shot or dump could not be written

// Everything back to the start state: clock and frames at 0, no keys, the
// pointer in the middle (320, 100) with no button held, display memory and
// DAC black, text mode 3, every page released, nothing published, no
// script, the default options, the generator seeded with the default seed,
// the console record empty.
void headless_reset();

// Options of the runner; each stays until headless_reset.
void headless_set_no_mouse(bool no_mouse);
void headless_set_free_memory(std::uint32_t bytes);
void headless_set_seed(std::uint32_t seed);

// Input, as a script gives it.
void headless_push_key(std::uint8_t code);
void headless_push_keys(const std::vector<std::uint8_t>& codes);
std::size_t headless_keys_waiting();
// What closing the window would do, once the clock reaches at_frame (0:
// now); no script command gives it. Each request lasts until
// take_close_request takes it (the earliest first) or headless_reset.
void headless_request_close(std::uint64_t at_frame = 0);
void headless_set_mouse(std::int16_t driver_x, std::int16_t y);
void headless_set_buttons(std::int16_t buttons);

// Time.
std::uint64_t headless_frame_count();
std::uint64_t headless_clock_ticks();
// Lets one frame pass, as the program copying a page to the display would.
void headless_pass_frame();

// What the machine shows.
const std::uint8_t* headless_display();
// The DAC: 256 entries of R, G, B, 0..63.
const std::uint8_t* headless_dac();
std::uint16_t headless_video_mode();
// Everything console_write and console_end_line wrote since the reset.
const std::string& headless_console_text();

// The picture's state: what picture_state_changed was last told (false
// before it was told anything) and how many times it was told.
bool headless_unsaved_told();
std::uint32_t headless_picture_states_told();

// A recovery copy (64000 pixels, then 768 palette bytes) that the next
// recovered_picture gives, once; no script command gives one. What the
// program then told recovered_picture_stored: 1 stored, 0 not, -1 nothing.
void headless_offer_recovered_picture(const std::vector<std::uint8_t>& picture_and_palette);
int headless_recovered_picture_stored();

// The pages and palette given to publish_program_state, or nullptr before.
const std::uint8_t* headless_published_page(script_page page);
const std::uint8_t* headless_published_palette();

// The script. Once one is loaded, the machine runs its commands at frame
// boundaries and stops the program when it has run out (stderr "script
// ended at frame N", exit code 3). Without one, waiting for a key that
// nobody will give aborts loudly.
void headless_load_script(const std::vector<script_command>& commands);
// Runs the commands that are due now: those up to the next wait. The runner
// calls it once before the program starts.
void headless_run_due_commands();
bool headless_script_run_out();
