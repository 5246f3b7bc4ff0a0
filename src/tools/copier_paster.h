// The copier and the paster: pieces of the picture moved through clipboard_page.
#pragma once

#include "tools/stroke.h"

// Copies the dragged rectangle of canvas_page into the clipboard; never commits.
void tool_copier(stroke_record& record);

// Floats the clipboard picture at the mouse and fixes it on release.
void tool_paster(stroke_record& record);
