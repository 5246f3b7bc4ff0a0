// Everything the mouse does outside a dialog, once a frame: the status line,
// drawing strokes, colour picking, the panel's commands, the tool-setting
// prompts and tool selection.
#pragma once

void handle_mouse();

// The prompts opened by a right press on the spray, paster and eraser buttons.
void ask_spray_size();
void ask_paster_mode();
void ask_eraser_size();
