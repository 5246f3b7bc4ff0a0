// The stroke frame shared by every drawing tool: a press on the drawing area
// anchors a stroke, the selected tool runs its own loop until the buttons are
// up, and the result is committed into canvas_page unless it was cancelled.
#pragma once

#include <cstdint>

// One stroke: the drawing area (edges inclusive), the anchor and the commit flag.
struct stroke_record {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;   // 134 with the panel shown, 199 with it hidden
    std::int16_t x;
    std::int16_t y;
    bool commit;
};

// The drawing area as a record: rows 0..134 with the panel shown, the whole page without it.
stroke_record drawing_area();

// One pass of the rubber-band pattern ends here: the frame is shown, and
// both buttons held together cancel the stroke for good.
void show_pass(stroke_record& record);

// The mouse column, halved from the driver's x.
std::int16_t mouse_column();

// The mouse row clamped to the drawing area's last row.
std::int16_t clamped_row(const stroke_record& record);
