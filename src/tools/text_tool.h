// The text tool: typed text placed at the press point, until Esc.
#pragma once

#include <cstdint>

#include "tools/stroke.h"

void tool_text(stroke_record& record, std::uint8_t colour);
