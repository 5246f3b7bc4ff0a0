// Translation of SDL input into what the DOS program expects: BIOS-style key
// codes, the mouse driver's 640x200 position and its button mask (the
// tables and rules shared with the browser, in platform/input/). Pure
// functions over SDL's event structures; nothing here needs SDL initialised.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/input/bios_keys.h"
#include "platform/input/driver_mouse.h"

// ---------------------------------------------------------------- keyboard

// The most codes one event can give (a text event may carry several characters).
constexpr std::size_t max_event_codes = 32;

// True for Alt+Enter, which toggles fullscreen and never reaches the program.
bool is_fullscreen_toggle(const SDL_KeyboardEvent& key);

// The key codes one key press gives, as the BIOS would: 8 Backspace, 9 Tab,
// 13 Enter, 27 Esc, 1..26 for Ctrl+letter (and 25 for Ctrl+Shift+Z, redo
// as Ctrl+Y), 0 then the scan code for the extended keys. Printable keys give nothing here: their characters come
// from the text event. Returns the number of codes written to out (0..2).
std::size_t codes_for_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers,
                          std::uint8_t out[2]);

// Whether the text event that follows a key press is still to be dropped:
// set when a key press gave codes of its own, so that one press never gives
// two codes, cleared by the next event.
extern bool text_of_last_key_taken;

// The key codes one event gives, in order; Alt+Enter and non-key events
// give none. Returns the number written to out (at most max_event_codes).
std::size_t codes_for_event(const SDL_Event& event, std::uint8_t out[max_event_codes]);

// ---------------------------------------------------------------- mouse

// Notes a press of an SDL button (SDL_BUTTON_LEFT ...) at time now_ms.
void note_button_press(std::uint8_t sdl_button, std::uint64_t now_ms);

// The driver's button mask (1 left, 2 right, 4 middle) from SDL's button
// state and the presses noted shortly before now_ms.
std::int16_t driver_buttons(std::uint32_t sdl_state, std::uint64_t now_ms);
