// What the two GIF decoders share (giflib's in gif_format.cpp, stb_image's
// for the browser build in stb/): the walk over the file's blocks up to the
// end of the first image, which both make before they decode, so that they
// refuse the same files; and the picture the first frame is decoded into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/formats/gif_format.h"

struct gif_walk {
    int screen_width = 0;
    int screen_height = 0;
    int left = 0;              // the first frame's rectangle on the screen
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::size_t table_at = 0;  // the colour table in force for the frame
    int table_entries = 0;
    int transparent = -1;      // the frame's transparent index, -1 for none
    int code_size = 0;         // the LZW minimum code size, 1..8
    std::size_t data_at = 0;   // the first data sub-block (its length byte)
    std::size_t data_end = 0;  // just past the block terminator
};

// Walks the header, the screen descriptor and the blocks before the first
// image, and that image's descriptor, table and data sub-blocks. decoded
// when all of it is inside the file and sound: a colour table for the frame,
// the frame inside the screen and at least one pixel, a code size of 1 to 8,
// some image data. damaged (with why) or too_large otherwise.
gif_result walk_gif_blocks(std::span<const std::uint8_t> bytes, gif_walk& walk, std::string& why);

// The screen-sized picture the frame's pixels go into, filled as
// decode_gif says, with the frame's palette.
void start_gif_picture(std::span<const std::uint8_t> bytes, const gif_walk& walk, indexed_picture& picture);

// The frame's row (0 = its top) of the n-th row in the order the file holds
// them: top to bottom, or by the four passes of an interlaced image.
int gif_frame_row(const gif_walk& walk, int n);
