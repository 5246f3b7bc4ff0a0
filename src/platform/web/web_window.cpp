// The display, the DAC, the mouse driver, the keyboard buffer, the waits and
// the clock of the browser program. Display memory is shown through the DAC
// on a 320x200 canvas; frames are shown when the program has changed
// something and then copies a frame or polls, at most 70 a second by the
// browser's clock. Every blocking loop of the program yields to the browser
// through Asyncify where the window would sleep. Each wakeup costs the
// browser more than the frame it runs, so frames that change nothing and
// answer no input are run a few at a time, one yield for them all.
#include "platform/platform.h"
#include "platform/host/dac_colours.h"
#include "platform/host/host_clock.h"
#include "platform/host/screen_memory.h"
#include "platform/input/driver_mouse.h"
#include "platform/input/key_buffer.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

using host_screen::dac;
using host_screen::dac_colours_stale;
using host_screen::display;
using host_screen::display_stale;

namespace {

constexpr double frame_ms = 1000.0 / 70;
constexpr double idle_key_wait_ms = 50;
// Frames that leave the screen as it is shown, with no input come, are run
// this many to a yield: an idle page wakes 7 times a second.
constexpr int idle_frames_per_yield = 10;
// How late the frames run back to back after an idle yield may be and keep
// the rhythm: as late as those frames are, and then a yield that ended up
// to three frames late.
constexpr double idle_late_allowed_ms = (idle_frames_per_yield + 2) * frame_ms;

std::uint8_t shown[display_bytes];   // display memory as last drawn into the canvas
std::uint32_t dac_colours[256];      // the DAC widened to 8 bits, as RGBA bytes
std::uint32_t rgba[display_bytes];
bool canvas_stale = true;            // the canvas needs drawing afresh
bool graphics_mode = false;

double next_show_ms = 0;    // earliest time the next frame may be shown
double last_frame_ms = 0;   // when the program last copied a frame
// When the last yield through idle frames ended: the frames due by then
// are run back to back, each on its own time in the rhythm.
double idle_woke_ms = -std::numeric_limits<double>::infinity();
double yielded_ms = 0;           // when the last yield ended
bool input_came = false;         // a key or pointer event since the last frame copied
std::uint32_t frames_copied = 0;  // for the page's stats

std::int16_t pointer_x = 320;
std::int16_t pointer_y = 100;
std::int16_t pointer_buttons = 0;

double clock_ms = 0;              // the browser's clock as last read
std::uint32_t polls_unclocked = 0;  // polls since then
// A poll loop runs hundreds of times a frame and every look at the clock is
// a call out to JavaScript: polls read it afresh only this often.
constexpr std::uint32_t polls_per_clock_read = 64;

double now_ms() {
    clock_ms = emscripten_get_now();
    polls_unclocked = 0;
    return clock_ms;
}

double poll_clock_ms() { return ++polls_unclocked >= polls_per_clock_read ? now_ms() : clock_ms; }

bool keys_are_the_pages = false;

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    if (keys_are_the_pages) return EM_FALSE;
    const browser_key key {event->code, event->key, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0,
                           event->shiftKey != 0};
    if (is_browser_fullscreen_toggle(key)) {
        if (!event->repeat) kurel_toggle_fullscreen();
        return EM_TRUE;
    }
    std::uint8_t codes[2];
    const std::size_t count = codes_for_browser_key(key, codes);
    if (count == 0) return EM_FALSE;   // the browser's own keys stay the browser's
    put_key_codes(codes, count);
    input_came = true;
    kurel_wake();
    return EM_TRUE;                    // no scrolling, no help page, no focus change
}

void rebuild_dac_colours() {
    widen_dac(dac, 0, 8, 16, dac_colours);
    dac_colours_stale = false;
}

// Whether the canvas shows display memory through the DAC as they are (in
// text mode the canvas stays as it was).
bool canvas_up_to_date() {
    return !graphics_mode ||
           (!canvas_stale && !dac_colours_stale && std::memcmp(display, shown, sizeof display) == 0);
}

// Draws display memory into the canvas, unless it already shows exactly
// that: a program that copies the same frame 70 times a second costs no drawing.
void draw_canvas() {
    if (canvas_up_to_date()) return;
    canvas_stale = false;
    std::memcpy(shown, display, sizeof display);
    if (dac_colours_stale) rebuild_dac_colours();
    for (std::size_t i = 0; i < display_bytes; ++i) rgba[i] = dac_colours[shown[i]];
    kurel_draw(rgba);
}

// The frame due now is shown: the next is due a frame later. The
// 70-a-second rhythm is kept while the program keeps up with it, and through
// the frames run back to back after an idle yield; after a pause it starts afresh.
void keep_rhythm() {
    const double now = now_ms();
    const double late_allowed = next_show_ms <= idle_woke_ms ? idle_late_allowed_ms : frame_ms;
    next_show_ms = now > next_show_ms + late_allowed ? now + frame_ms : next_show_ms + frame_ms;
}

void show_display() {
    display_stale = false;
    if (graphics_mode) draw_canvas();
    keep_rhythm();
}

bool show_when_due(double now) {
    if (!display_stale || now < next_show_ms) return false;
    show_display();
    return true;
}

// Yields to the browser until deadline (at least for a turn of its event loop).
void yield_until(double deadline, bool wake_on_input) {
    const double ms = deadline - now_ms();
    kurel_wait(ms > 0 ? ms : 0, wake_on_input ? 1 : 0);
    yielded_ms = now_ms();
}

// Yields to the browser until deadline, or until a frame is due to be shown.
void wait_until(double deadline, bool wake_on_input) {
    if (display_stale && next_show_ms < deadline) deadline = next_show_ms;
    yield_until(deadline, wake_on_input);
}

// How far the program's clock is behind the browser's. It is the browser's,
// but for the frames run back to back after an idle yield: each of them reads
// the time it was due to start, so the program counts 70 frames in every
// second of its clock, behind the browser's by those few frames at most.
double program_clock_lag_ms() {
    const double now = now_ms();
    const double frame_start = next_show_ms - frame_ms;
    if (frame_start >= idle_woke_ms) return 0;
    return now - std::max(frame_start, now - idle_late_allowed_ms);
}

// One poll of the program (a mouse reading, a key test). A program that
// polls without showing frames yields to the browser until the next frame
// is due, or input comes, instead of spinning.
void poll() {
    const double now = poll_clock_ms();
    if (show_when_due(now)) return;
    if (now - last_frame_ms > 2 * frame_ms) wait_until(now + frame_ms, true);
}

}  // namespace

// Pointer events from the page (kurel_web.js), between two yields of the program.
extern "C" EMSCRIPTEN_KEEPALIVE void kurel_pointer_event(float logical_x, float logical_y, int buttons,
                                                          int pressed) {
    driver_position(logical_x, logical_y, pointer_x, pointer_y);
    pointer_buttons = static_cast<std::int16_t>(buttons & 7);
    input_came = true;
    for (int bit = 0; bit < 3; ++bit)
        if (pressed & (1 << bit)) note_driver_button_press(bit, static_cast<std::uint64_t>(now_ms()));
}

void start_web_backend() {
    // Emscripten's C library starts with a umask of 777, which would make
    // every file the program saves unreadable, and read-only to its next save.
    umask(022);
    load_folder();
    kurel_page_start(display, &dac[0][0], rgba, &frames_copied);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key_down);
}

void keys_to_page(bool to_page) { keys_are_the_pages = to_page; }

// ---------------------------------------------------------------- video

void video_bios_set_mode(std::uint16_t mode) {
    // Text mode is the browser's console: the canvas stays as it was.
    graphics_mode = mode == 0x13;
    if (graphics_mode) {
        std::memset(display, 0, sizeof display);   // a mode set clears display memory
        canvas_stale = true;
        display_stale = true;
    }
}

void display_frame_copied() {
    ++frames_copied;
    if (canvas_up_to_date() && !input_came && !key_codes_waiting()) {
        // Nothing new to show and no input to answer: when this frame is not
        // yet due, one yield lasts until the last of the next few is due
        // (input ends it early), and the frames due by then run back to back.
        if (now_ms() < next_show_ms) {
            yield_until(next_show_ms + (idle_frames_per_yield - 1) * frame_ms, true);
            idle_woke_ms = clock_ms;
        } else if (clock_ms - yielded_ms >= frame_ms) {
            yield_until(0, false);   // a program slower than the rhythm still yields at every frame
        }
        display_stale = false;
        keep_rhythm();
    } else {
        // Always yield, even when late, so the page stays responsive however
        // slowly the program draws.
        wait_until(next_show_ms, false);
        show_display();
    }
    input_came = false;
    last_frame_ms = clock_ms;
}

// ---------------------------------------------------------------- mouse driver

std::int16_t mouse_driver_reset() { return -1; }

void mouse_driver_state(std::int16_t& buttons, std::int16_t& x, std::int16_t& y) {
    poll();
    x = pointer_x;
    y = pointer_y;
    buttons = driver_buttons_held(pointer_buttons, static_cast<std::uint64_t>(clock_ms));
}

// ---------------------------------------------------------------- keyboard

bool key_waiting() {
    poll();
    return key_codes_waiting();
}

std::uint8_t next_key_code() {
    for (;;) {
        show_when_due(now_ms());
        if (key_codes_waiting()) return take_key_code();
        wait_until(clock_ms + idle_key_wait_ms, true);
    }
}

// ---------------------------------------------------------------- closing the window

// A page has no window of its own to close: closing the tab ends it at once.
bool close_requested() { return false; }

bool take_close_request() { return false; }

// ---------------------------------------------------------------- clock

void read_time_of_day(std::uint8_t& hours, std::uint8_t& minutes, std::uint8_t& seconds,
                      std::uint8_t& hundredths) {
    host_time_of_day(static_cast<std::uint32_t>(program_clock_lag_ms()), hours, minutes, seconds, hundredths);
}

void wait_ms(std::uint32_t milliseconds) {
    const double end = now_ms() + milliseconds;
    for (;;) {
        show_when_due(clock_ms);
        if (clock_ms >= end) return;
        wait_until(end, false);
    }
}
