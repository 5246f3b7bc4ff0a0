// The dispatch from a press on the drawing area to the selected tool.
#pragma once

#include <cstdint>

#include "tools/stroke.h"

// Once a frame: sets the cursor shape and runs a stroke when the left or the
// right button alone is down.
void handle_canvas_mouse();

// Anchors the record at the mouse, runs the selected tool with the given
// colour, and copies rows 0..bottom of stage_page into canvas_page unless
// the stroke cleared commit.
void run_tool(stroke_record& record, std::uint8_t colour);
