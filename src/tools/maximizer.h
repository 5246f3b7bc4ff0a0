// The maximizer: a 30x30 square of the picture edited cell by cell, enlarged three times.
#pragma once

#include "tools/stroke.h"

void tool_maximizer(stroke_record& record);
