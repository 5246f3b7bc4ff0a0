// The page that stands in for the VGA display, the mouse and the keyboard,
// and the functions of our JavaScript library (kurel_web.js) that reach it.
// Internal to the browser backend.
#pragma once

#include <cstdint>

// Loads the program's folder from the store, wires up the page (canvas,
// pointer, keys, file buttons) and makes the folder the current directory.
void start_web_backend();

// Loads the program's folder from the store and makes it the current
// directory; from then on the file services keep it up to date (web_files.cpp).
void load_folder();

// Whether key presses are the page's (its buttons, Tab between them) rather
// than the program's: while the page asks something, and once the program
// has ended.
void keys_to_page(bool to_page);

extern "C" {

// ---------------------------------------------------------------- kurel_web.js

// These that touch the store return when it has answered: the program waits
// through Asyncify.

// Loads the folder's files from the store into Emscripten's file system and
// makes the folder the current directory.
void kurel_load_files();

// Brings the folder up to date with the store (what other pages saved).
void kurel_refresh_files();

// Stores the complete file temporary as the folder's file name, in one
// transaction; 1 once it is stored, 0 when the store refused it.
int kurel_store_file(const char* temporary, const char* name);

// Wires the canvas, the pointer and the page's buttons; display memory, the
// DAC, the RGBA buffer and the count of frames copied stay where they are,
// for the page's debug export and stats.
void kurel_page_start(const std::uint8_t* display, const std::uint8_t* dac, const std::uint32_t* rgba,
                      const std::uint32_t* frames);

// Draws the 320x200 RGBA buffer into the canvas.
void kurel_draw(const std::uint32_t* rgba);

// Yields to the browser for about ms milliseconds (through Asyncify); with
// wake_on_input, a key or pointer event ends the wait early.
void kurel_wait(double ms, int wake_on_input);

// Ends a wait that input may end, once the event handler has returned.
void kurel_wake();

void kurel_toggle_fullscreen();

// ---------------------------------------------------------------- kurel_recovery.js

// Where the picture and the palette in force are, for the page's debug export.
void kurel_publish_picture(const std::uint8_t* canvas, const std::uint8_t* palette);

// The picture's state after a change: the picture and palette in force go
// to this page's recovery copy soon; unsaved arms the question before
// leaving, or disarms it.
void kurel_picture_state(int unsaved);

// Offers the next recovery copy that a closed page left unsaved; 1 when the
// user chose to restore it (its 64000 pixels and 768 palette bytes are then
// in picture and palette), 0 when none is left.
int kurel_offer_recovery(std::uint8_t* picture, std::uint8_t* palette);

// Whether the copy restored last is now in a file (then it is removed).
void kurel_recovery_stored(int stored);

// Removes this page's recovery copy, after a confirmed quit.
void kurel_forget_recovery();

// Shows that the program has ended and offers to start it again.
void kurel_program_ended(int code);

// Called by the page for every pointer event on the canvas: the position in
// logical coordinates (320x240 for the whole picture), the buttons held as
// the driver's mask, and the buttons among them that were just pressed.
void kurel_pointer_event(float logical_x, float logical_y, int buttons, int pressed);
}
