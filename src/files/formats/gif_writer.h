// GIF writing: still pictures and animations, coded frame by frame into
// memory, from which the caller takes the bytes as they come (to a file
// through the file services, a frame at a time, or to a buffer). One GIF is
// written at a time.
//
// A frame is width x height palette indexes in rows, shown with a palette of
// 6-bit components, which the GIF holds widened to 8 bits as the display
// widens them ((v << 2) | (v >> 4)). The palette given to gif_begin is the
// global colour table; a frame whose palette differs from it gets a local
// table of its own. Each frame after the first codes only the rectangle in
// which it shows differently from the frame before (a frame that shows the
// same is a 1x1 frame at the top left, so every frame given is one frame of
// the GIF). Natively through cgif; in the browser through the page's GIF
// encoder: the two decode to the same pictures.
//
// The native writer is the library kurel_gif_writer (cgif has no static
// archive, so an executable linked with -static cannot take it); encode_gif
// is the library kurel_gif_still, natively through giflib's encoder.
#pragma once

#include <cstdint>
#include <vector>

#include "files/formats/indexed_picture.h"
#include "vdu/palette.h"

// Starts a GIF of width x height pixels (each 1..65535) with palette as the
// global colour table: an animation loops forever, a still is one frame
// without any animation block. A GIF still being written is dropped first.
// False when nothing could be started.
bool gif_begin(std::uint16_t width, std::uint16_t height, const palette_table& palette, bool animated);

// Adds a frame: width x height indexes, shown with palette, for delay
// hundredths of a second (an animation's frames; a still ignores it).
// False when the frame could not be coded (the GIF is then dropped).
bool gif_add_frame(const std::uint8_t* pixels, const palette_table& palette, std::uint16_t delay);

// Ends the GIF: its last bytes (the trailer) become takeable. False when the
// GIF could not be finished, or none was started.
bool gif_end();

// Moves the bytes coded since the last call to the end of out.
void gif_take_bytes(std::vector<std::uint8_t>& out);

// A still GIF of the whole picture, in memory; empty on failure. Natively
// only: the converter's GIF output.
std::vector<std::uint8_t> encode_gif(const indexed_picture& picture);
