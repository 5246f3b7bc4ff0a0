// The modal boxes: a question, a one-line prompt, a notice, and the welcome
// box with its flames. Each runs its own frame loop over stage_page until it
// is answered.
#pragma once

#include <cstdint>

#include "common/short_text.h"

// "ok" or Enter: true; "cancel" or Esc: false.
bool confirm_box(const short_text& text);

// Sets answer to initial, lets the user edit it, and returns true for "ok" or
// Enter, false for "cancel" or Esc; answer keeps the edited text either way.
bool input_box(const short_text& prompt, const short_text& initial, short_text& answer);

void message_box(const short_text& text);

// The notice with the animated flames, over the splash picture; leaves its
// last frame in stage_page and on the screen.
void welcome_box(const short_text& text);

void centred_text(const short_text& text, std::int16_t y, std::uint8_t colour);
