// The open command: a picture file, known by its first bytes, replaces the
// picture (or the clipboard picture) and the palette in force.
#pragma once

void open_picture();
