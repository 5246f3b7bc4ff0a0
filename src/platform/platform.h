// The one interface between the program and the machine it runs on.
//
// Everything the program takes from the hardware and the operating system is
// declared here as a free function shaped like the service it replaces: the
// video BIOS and display memory, the DAC, the mouse driver, the keyboard
// buffer, the clock, the heap, files and directory search. Each backend
// (sdl/ for the window, headless/ for scripted runs) implements all of it; an
// executable links exactly one. No type of any backend appears here.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------- video

constexpr std::size_t display_bytes = 64000;

// Video BIOS "set mode": 13h is the 320x200 256-colour mode, 3 the text mode.
void video_bios_set_mode(std::uint16_t mode);

// The 64000 bytes of mode-13h display memory, laid out like a page.
std::uint8_t* display_memory();

// Called once after a whole page has been copied into display memory: the
// backend shows it (paced) and the headless runner counts a frame.
void display_frame_copied();

// Called after any other drawing into display memory; shown at the next poll.
void display_memory_changed();

// DAC: 256 entries of 6-bit R, G, B. A change is shown at the next poll or wait.
void write_dac_entry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b);
void read_dac_entry(std::uint8_t index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// ---------------------------------------------------------------- mouse driver

// Function 0, reset and status: returns AX, -1 (FFFFh) when a driver is present.
std::int16_t mouse_driver_reset();

// Function 3, position and buttons: BX buttons (1 left, 2 right, 4 middle),
// CX x in 0..639, DX y in 0..199.
void mouse_driver_state(std::int16_t& buttons, std::int16_t& x, std::int16_t& y);

// ---------------------------------------------------------------- keyboard

// True when a key code can be read without waiting. Reads nothing.
bool key_waiting();

// Waits for the next key code. Extended keys give 0, then their scan code.
std::uint8_t next_key_code();

// ---------------------------------------------------------------- closing the window

// True from the moment the user asks to close the program's window (its
// close button, the window manager's close key) until the main loop takes
// the request: every modal state then leaves by its own cancel, and the main
// loop asks whether to quit. Always false where there is no window to close.
bool close_requested();

// Whether a close was requested; the request is cleared.
bool take_close_request();

// ---------------------------------------------------------------- clock and random numbers

void wait_ms(std::uint32_t milliseconds);

// DOS time of day.
void read_time_of_day(std::uint8_t& hours, std::uint8_t& minutes, std::uint8_t& seconds,
                      std::uint8_t& hundredths);

// Seeds the generator from the time of day.
void seed_random();

// A uniformly drawn integer in 0..n-1; 0 for n = 0.
std::uint16_t random_below(std::uint16_t n);

// ---------------------------------------------------------------- text console

void console_write(const char* chars, std::size_t count);
void console_end_line();

// ---------------------------------------------------------------- heap

std::uint32_t largest_free_block();

// A block of 64000 bytes, or nullptr when none is left.
std::uint8_t* allocate_page();
void release_page(std::uint8_t* block);

// Where a block lies, as the real-mode segment and offset a report shows.
void page_address(const std::uint8_t* block, std::uint32_t& segment, std::uint32_t& offset);

// Tells the backend which blocks are the program's pages (frame, stage,
// backdrop, canvas, clipboard) and where the palette in force is kept, so a
// test runner can dump them. The window backend ignores it.
constexpr int published_page_count = 5;
void publish_program_state(const std::uint8_t* const pages[published_page_count],
                           const std::uint8_t* palette);

// ---------------------------------------------------------------- the picture's state

// Called after every change of the picture or the palette in force (each
// step of the history, each undo and redo) with unsaved true, and after the
// picture was saved or opened from a file with unsaved false: unsaved tells
// whether the picture or palette has changes that no save took in. The
// published canvas and palette are the picture in force. The browser warns
// before the page is left while unsaved and keeps a recovery copy; the
// window and the headless runner keep nothing.
void picture_state_changed(bool unsaved);

// At start: whether a recovery copy of a picture that an earlier run was
// drawing, and that no save took in, is to be restored; the browser asks
// the user. If so, its 64000 pixels and 768 palette bytes are given, and
// recovered_picture_stored must follow. Always false for the window and the
// headless runner (the headless machine's unit tests may give one).
bool recovered_picture(std::uint8_t* picture, std::uint8_t* palette);

// Whether the picture that recovered_picture gave is now in a file: the
// copy is then forgotten; otherwise it is kept for a later start.
void recovered_picture_stored(bool stored);

// ---------------------------------------------------------------- files

// A file opened through these services; no_file when an open failed.
using file_id = int;
constexpr file_id no_file = -1;

// Opens an existing file for reading. A name that does not exist is matched
// once, case-insensitively, within its directory. "\" is taken as "/".
file_id open_existing(const char* name);

// Opens the program's data file: the current directory first; the window
// backend then also looks in its installed data directory.
file_id open_data_file(const char* name);

// Called when the data file could not be opened or read in full: the window
// backend says so in one line on standard error, naming the folders it
// searched. The headless runner says nothing.
void data_file_unusable(const char* name);

// Creates a file for writing. The data goes to a temporary file beside the
// target, which replaces the target only when file_close finds every write
// succeeded; otherwise the temporary file is removed and the target is kept.
// A target marked read-only is refused. Names that differ only in letter
// case are one file: a name that does not exist replaces the one file of its
// directory that it matches without regard to case, under that file's own
// spelling (several such files and none exact: refused). A symbolic link is
// saved through: its target is replaced and the link stays.
file_id create_file(const char* name);

// Reads exactly n bytes; fewer is a failure.
void read_block(file_id file, void* buffer, std::size_t n);

// Reads up to n bytes and returns how many were read; the end is no failure.
std::size_t read_block_counted(file_id file, void* buffer, std::size_t n);

// Writes n bytes; fewer is a failure.
void write_block(file_id file, const void* buffer, std::size_t n);

void seek_to(file_id file, std::uint32_t position);
std::uint32_t file_length(file_id file);
void file_close(file_id file);

// Closes a file being written without keeping anything of it: the temporary
// file is removed and the target stays as it was. For a writer that finds
// it cannot finish after it has begun to write.
void file_discard(file_id file);

// Takes and clears the pending status: 0 when every file operation since the
// last call succeeded, else the code of the latest failure.
int file_status();

// ---------------------------------------------------------------- directory search

constexpr std::uint8_t attribute_ordinary_files = 0x20;
constexpr std::size_t max_match_name = 255;

struct directory_entry {
    char name[max_match_name + 1];   // NUL-terminated, as the system reports it
};

// The first entry matching the last part of path (with "*" and "?"), in the
// directory of path. Hidden files and directories are never returned.
// Patterns match case-insensitively; "*.*" matches every name, "x.*" also "x".
bool first_match(const char* path, std::uint8_t attributes, directory_entry& entry);
bool next_match(directory_entry& entry);

// ---------------------------------------------------------------- process

[[noreturn]] void exit_program(int code);
