// The save command: the picture in canvas_page and the palette, written in
// the format chosen in the save picker.
#pragma once

void save_picture();
