// The headless machine: display memory and DAC in memory, a mouse and a key
// buffer fed by the script, a virtual clock counted in frames, deterministic
// random numbers and heap addresses, and the script run at frame boundaries.
#include "platform/headless/headless_control.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/headless/headless_shots.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"

namespace {

// Backs the platform calls with plain variables in the process, so a test or script can drive the
// program and look at the result. Time moves when a frame passes: a copied display, a long run of
// input polls, a wait for a key and wait_ms can each lead to pass_frame, which counts down the
// script's wait and runs the commands then due. Those commands change the mouse and key state that
// the driver calls hand out, or write pictures to files. The state outlives a single run, so tests
// start from headless_reset; a script is loaded first and then started with
// headless_run_due_commands.
constexpr std::uint16_t text_mode = 3;
constexpr std::uint16_t graphics_mode = 0x13;
constexpr int page_slots = 5;
constexpr std::uint32_t first_segment = 0x1000;
constexpr std::uint32_t segment_step = 0x0FA0;   // 64000 bytes in 16-byte paragraphs

std::uint8_t display[display_bytes];
std::uint8_t dac[256 * 3];
std::uint16_t video_mode = text_mode;

// In driver units, twice the screen column: 320 is column 160.
std::int16_t mouse_x = 320;
std::int16_t mouse_y = 100;
std::int16_t mouse_buttons = 0;
std::deque<std::uint8_t> key_buffer;
// The frames at which the unit tests close the window, earliest first (a
// script has no window to close).
std::deque<std::uint64_t> close_frames;

std::uint64_t clock_ticks = 0;
// Set back to 0 by every frame, so polls force a frame only when a full polls_per_frame of them
// come in between two frames.
std::uint32_t polls_since_frame = 0;

bool no_mouse = false;
std::uint32_t free_memory = default_free_memory;
// Kept apart from random_state because seed_random mixes it with the time of day later on.
std::uint32_t seed = default_seed;
std::uint64_t random_state = default_seed;

// Owns the pages; a null slot is free. The slot number also decides the address that page_address
// reports.
std::uint8_t* page_blocks[page_slots] = {};
// Borrowed pointers, indexed by script_page and never deleted through this array.
const std::uint8_t* published_pages[published_page_count] = {};
const std::uint8_t* published_palette = nullptr;

std::string console_text;

// The picture's state as the program last told it, and a recovery copy a
// unit test gave, with what became of it.
bool unsaved_told = false;
std::uint32_t states_told = 0;
std::vector<std::uint8_t> offered_copy;
int copy_stored = -1;

bool script_loaded = false;
std::vector<script_command> script;
std::size_t next_command = 0;
std::uint32_t frames_to_wait = 0;
std::uint64_t script_end_frame = 0;   // the frame at which the script ran out

// A started frame does not count: 1999 ticks is still frame 1.
std::uint64_t frame_count() { return clock_ticks / ticks_per_frame; }

// splitmix64: small, fast and the same on every machine.
std::uint64_t next_random() {
    // The state only advances by a fixed odd step, so it takes 2^64 draws to repeat; the lines
    // below scramble a copy and leave the state alone.
    random_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = random_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void seed_generator(std::uint64_t value) { random_state = value; }

[[noreturn]] void finish(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

[[noreturn]] void stop_script_ended() {
    // Flushed before the message, so that console text comes ahead of it when both streams go to
    // the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "script ended at frame %llu\n", static_cast<unsigned long long>(frame_count()));
    finish(script_ended_exit_code);
}

[[noreturn]] void runner_failure(const script_command& command, const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "line %d: %s %s\n", command.line, what, command.file.c_str());
    finish(runner_failure_exit_code);
}

void run_command(const script_command& command) {
    switch (command.op) {
    // headless_run_due_commands handles waits itself, so none reaches this switch from there.
    case script_op::wait: break;
    case script_op::mouse:
        mouse_x = command.x;
        mouse_y = command.y;
        break;
    case script_op::buttons: mouse_buttons = command.buttons; break;
    case script_op::keys: headless_push_keys(command.codes); break;
    case script_op::shot_png:
        if (!write_png_shot(command.file, display, dac)) runner_failure(command, "cannot write");
        break;
    case script_op::shot_raw:
        if (!write_page_and_palette(command.file, display, dac)) runner_failure(command, "cannot write");
        break;
    case script_op::dump: {
        // Before start-up has allocated the pages there is nothing in them:
        // such a dump holds zeros.
        static const std::uint8_t nothing[display_bytes] = {};
        const std::uint8_t* page = published_pages[static_cast<int>(command.page)];
        const std::uint8_t* palette = published_palette;
        // If either pointer is null, the one block of zeros serves as both page and palette.
        if (page == nullptr || palette == nullptr) page = palette = nothing;
        if (!write_page_and_palette(command.file, page, palette)) runner_failure(command, "cannot write");
        break;
    }
    }
}

// The clock reaches the next frame boundary: the script's wait counts down,
// and the commands due at this boundary run.
void pass_frame() {
    // Rounds up to the next boundary, even from a boundary: 1442 becomes 2000, and 2000 becomes
    // 3000.
    clock_ticks = (clock_ticks / ticks_per_frame + 1) * ticks_per_frame;
    polls_since_frame = 0;
    if (!script_loaded) return;
    if (frames_to_wait > 0) {
        // The clock has already moved, so the commands run in the new frame: a wait of 1 begun in
        // frame 5 ends in frame 6.
        if (--frames_to_wait == 0) headless_run_due_commands();
        return;
    }
    // Ends a program that goes on drawing or polling the mouse without asking for a key. A script
    // that ran out at frame 100 is stopped at frame 7100.
    if (headless_script_run_out() && frame_count() - script_end_frame >= frames_after_script) stop_script_ended();
}

void count_poll() {
    // A loop that only polls would otherwise hold the clock still, and the script could never give
    // it the input it is waiting for.
    if (++polls_since_frame >= polls_per_frame) pass_frame();
}

// The program asks for a key and none is there.
void key_not_there() {
    // Once the script has run out, no command can supply another key, so the run ends at the first
    // request that finds the buffer empty.
    if (script_loaded && headless_script_run_out()) stop_script_ended();
}

}  // namespace

// ---------------------------------------------------------------- control

void headless_reset() {
    std::memset(display, 0, sizeof display);
    std::memset(dac, 0, sizeof dac);
    video_mode = text_mode;
    mouse_x = 320;
    mouse_y = 100;
    mouse_buttons = 0;
    key_buffer.clear();
    close_frames.clear();
    clock_ticks = 0;
    polls_since_frame = 0;
    no_mouse = false;
    free_memory = default_free_memory;
    headless_set_seed(default_seed);
    // Taken by reference, so that the slot itself becomes null and can be used again.
    for (std::uint8_t*& block : page_blocks) {
        delete[] block;
        block = nullptr;
    }
    // These may point into the blocks just deleted, so they have to be cleared along with them.
    for (const std::uint8_t*& page : published_pages) page = nullptr;
    published_palette = nullptr;
    console_text.clear();
    unsaved_told = false;
    states_told = 0;
    offered_copy.clear();
    copy_stored = -1;
    script_loaded = false;
    script.clear();
    next_command = 0;
    frames_to_wait = 0;
    script_end_frame = 0;
}

void headless_set_no_mouse(bool value) { no_mouse = value; }
void headless_set_free_memory(std::uint32_t bytes) { free_memory = bytes; }

void headless_set_seed(std::uint32_t value) {
    // Both are set: random_state for draws made straight away, seed for a later seed_random.
    seed = value;
    seed_generator(value);
}

void headless_push_key(std::uint8_t code) { key_buffer.push_back(code); }

void headless_push_keys(const std::vector<std::uint8_t>& codes) {
    for (std::uint8_t code : codes) key_buffer.push_back(code);
}

std::size_t headless_keys_waiting() { return key_buffer.size(); }

void headless_request_close(std::uint64_t at_frame) {
    auto later = close_frames.begin();
    while (later != close_frames.end() && *later <= at_frame) ++later;
    // Goes in behind earlier and equal frames, which keeps the earliest at the front where
    // close_requested looks: 7 put into 5, 9 gives 5, 7, 9.
    close_frames.insert(later, at_frame);
}

void headless_set_mouse(std::int16_t driver_x, std::int16_t y) {
    mouse_x = driver_x;
    mouse_y = y;
}

void headless_set_buttons(std::int16_t buttons) { mouse_buttons = buttons; }

std::uint64_t headless_frame_count() { return frame_count(); }
std::uint64_t headless_clock_ticks() { return clock_ticks; }
void headless_pass_frame() { pass_frame(); }

const std::uint8_t* headless_display() { return display; }
const std::uint8_t* headless_dac() { return dac; }
std::uint16_t headless_video_mode() { return video_mode; }
const std::string& headless_console_text() { return console_text; }

const std::uint8_t* headless_published_page(script_page page) { return published_pages[static_cast<int>(page)]; }
const std::uint8_t* headless_published_palette() { return published_palette; }

// Copies the commands but runs none. With no wait pending, pass_frame does not start them either,
// so headless_run_due_commands must be called once after loading.
void headless_load_script(const std::vector<script_command>& commands) {
    script = commands;
    script_loaded = true;
    next_command = 0;
    frames_to_wait = 0;
    script_end_frame = frame_count();
}

void headless_run_due_commands() {
    while (next_command < script.size() && frames_to_wait == 0) {
        const script_command& command = script[next_command++];
        // A wait of 0 leaves the loop condition true, so the next command runs in the same frame.
        if (command.op == script_op::wait) frames_to_wait = command.frames;
        else run_command(command);
    }
    // For a script that ends in a wait this holds only on the call made when that wait is over;
    // the loop then has nothing to do and the end frame is noted.
    if (headless_script_run_out()) script_end_frame = frame_count();
}

// Also true when no script is loaded, which is why callers inside the machine test script_loaded
// first.
bool headless_script_run_out() { return next_command >= script.size() && frames_to_wait == 0; }

// ---------------------------------------------------------------- video

void video_bios_set_mode(std::uint16_t mode) {
    // The DAC keeps its colours across a mode change.
    video_mode = mode;
    if (mode == graphics_mode) std::memset(display, 0, sizeof display);   // a mode set clears display memory
}

std::uint8_t* display_memory() { return display; }

void display_frame_copied() { pass_frame(); }

void display_memory_changed() {}

void write_dac_entry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The DAC keeps the low 6 bits of each component.
    dac[3 * index] = r & 63;
    dac[3 * index + 1] = g & 63;
    dac[3 * index + 2] = b & 63;
}

void read_dac_entry(std::uint8_t index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    r = dac[3 * index];
    g = dac[3 * index + 1];
    b = dac[3 * index + 2];
}

// ---------------------------------------------------------------- mouse driver

std::int16_t mouse_driver_reset() { return no_mouse ? 0 : -1; }

void mouse_driver_state(std::int16_t& buttons, std::int16_t& x, std::int16_t& y) {
    // Counted before the values are read, so a mouse command that falls due on this poll already
    // shows in what is returned.
    count_poll();
    buttons = mouse_buttons;
    x = mouse_x;
    y = mouse_y;
}

// ---------------------------------------------------------------- keyboard

bool key_waiting() {
    count_poll();
    // Tested before the script's end, so keys still in the buffer are delivered after the last
    // command has run.
    if (!key_buffer.empty()) return true;
    key_not_there();
    return false;
}

// Lets frames pass until the script supplies a key, or stops the run when it cannot. An extended
// key takes two calls: F1 comes as 0, then 59.
std::uint8_t next_key_code() {
    while (key_buffer.empty()) {
        // Nothing else runs during this loop to fill the buffer, so without a script it would
        // never end.
        if (!script_loaded) {
            std::fprintf(stderr, "headless: next_key_code waits with an empty key buffer and no script to fill it\n");
            std::abort();
        }
        key_not_there();
        pass_frame();
    }
    const std::uint8_t code = key_buffer.front();
    key_buffer.pop_front();
    return code;
}

// ---------------------------------------------------------------- closing the window

bool close_requested() { return !close_frames.empty() && close_frames.front() <= frame_count(); }

bool take_close_request() {
    const bool requested = close_requested();
    // Removes one request only; a second one that is also due is reported by the next call.
    if (requested) close_frames.pop_front();
    return requested;
}

// ---------------------------------------------------------------- clock and random numbers

void wait_ms(std::uint32_t milliseconds) {
    // 70 ticks make a millisecond. From clock 900, a wait of 20 ms has its target at 2300: frames
    // pass at 1000 and 2000, running any commands due there, and the clock is then set to 2300.
    const std::uint64_t target = clock_ticks + std::uint64_t {70} * milliseconds;
    while ((clock_ticks / ticks_per_frame + 1) * ticks_per_frame <= target) pass_frame();
    clock_ticks = target;
}

void read_time_of_day(std::uint8_t& hours, std::uint8_t& minutes, std::uint8_t& seconds, std::uint8_t& hundredths) {
    // The day starts at 12:00:00.00 and follows the virtual clock.
    constexpr std::uint64_t start_hundredths = 12ull * 60 * 60 * 100;
    // A hundredth of a second is 700 ticks, so 70000 ticks after the start the time is
    // 12:00:01.00. The remainder makes the clock wrap at midnight, which also keeps the hours
    // below 24.
    const std::uint64_t now = (start_hundredths + clock_ticks / (ticks_per_second / 100)) % (24ull * 60 * 60 * 100);
    hundredths = static_cast<std::uint8_t>(now % 100);
    seconds = static_cast<std::uint8_t>(now / 100 % 60);
    minutes = static_cast<std::uint8_t>(now / 6000 % 60);
    hours = static_cast<std::uint8_t>(now / 360000);
}

void seed_random() {
    std::uint8_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    read_time_of_day(hours, minutes, seconds, hundredths);
    const std::uint64_t time = ((hours * 60ull + minutes) * 60 + seconds) * 100 + hundredths;
    // The time is below 8640000 and fits in the low 32 bits, so it never disturbs the seed in the
    // high ones. At clock 0 it is 4320000, and the same seed and clock give the same sequence.
    seed_generator((std::uint64_t {seed} << 32) ^ time);
}

std::uint16_t random_below(std::uint16_t n) {
    if (n == 0) return 0;
    // Draws above the last whole multiple of n are refused, so every value is
    // equally likely.
    const std::uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % n;
    std::uint32_t draw = 0;
    do draw = static_cast<std::uint32_t>(next_random() >> 32);
    while (draw >= limit);
    return static_cast<std::uint16_t>(draw % n);
}

// ---------------------------------------------------------------- text console

void console_write(const char* chars, std::size_t count) {
    console_text.append(chars, count);
    std::fwrite(chars, 1, count, stdout);
}

void console_end_line() {
    console_text.push_back('\n');
    std::fputc('\n', stdout);
}

// ---------------------------------------------------------------- heap

std::uint32_t largest_free_block() { return free_memory; }

// Takes the lowest free slot, so the same order of calls gives the same addresses. Returns null
// when every slot is in use; the figure from largest_free_block plays no part and does not shrink.
std::uint8_t* allocate_page() {
    for (std::uint8_t*& block : page_blocks) {
        if (block == nullptr) {
            block = new std::uint8_t[display_bytes]();   // zeroed, so every run starts alike
            return block;
        }
    }
    return nullptr;
}

// A null pointer or a block that is not in the table matches no slot and is ignored.
void release_page(std::uint8_t* block) {
    for (std::uint8_t*& slot : page_blocks) {
        if (slot != nullptr && slot == block) {
            delete[] slot;
            slot = nullptr;
        }
    }
}

void page_address(const std::uint8_t* block, std::uint32_t& segment, std::uint32_t& offset) {
    // DOS-like addresses, the same on every run: block i at 1000h + i * FA0h.
    segment = 0;
    offset = 0;
    for (int i = 0; i < page_slots; ++i) {
        // Depends on the slot and not on the real pointer: slot 2 gives 1000h + 1F40h = 2F40h. An
        // unknown block keeps 0:0.
        if (page_blocks[i] != nullptr && page_blocks[i] == block) segment = first_segment + i * segment_step;
    }
}

void publish_program_state(const std::uint8_t* const pages[published_page_count], const std::uint8_t* palette) {
    // Only the pointers are kept, so a later dump shows what the pages hold at that moment.
    for (int i = 0; i < published_page_count; ++i) published_pages[i] = pages[i];
    published_palette = palette;
}

// ---------------------------------------------------------------- the picture's state

void picture_state_changed(bool unsaved) {
    unsaved_told = unsaved;
    ++states_told;
}

bool recovered_picture(std::uint8_t* picture, std::uint8_t* palette) {
    if (offered_copy.empty()) return false;
    // The offsets are fixed, so the offered copy must hold at least 64768 bytes.
    std::memcpy(picture, offered_copy.data(), 64000);
    std::memcpy(palette, offered_copy.data() + 64000, 768);
    // An empty copy means none is offered, so the next call returns false.
    offered_copy.clear();
    return true;
}

void recovered_picture_stored(bool stored) { copy_stored = stored ? 1 : 0; }

bool headless_unsaved_told() { return unsaved_told; }
std::uint32_t headless_picture_states_told() { return states_told; }

void headless_offer_recovered_picture(const std::vector<std::uint8_t>& picture_and_palette) {
    offered_copy = picture_and_palette;
    // Forgets the answer to an earlier offer, so that -1 again means nothing was told.
    copy_stored = -1;
}

int headless_recovered_picture_stored() { return copy_stored; }

// ---------------------------------------------------------------- data file

file_id open_data_file(const char* name) {
    // The current directory only: a run never depends on an installed copy.
    const file_id file = open_existing_path(name);
    if (file == no_file) note_open_failure();
    return file;
}

void data_file_unusable(const char*) {}

// ---------------------------------------------------------------- process

void exit_program(int code) { finish(code); }
