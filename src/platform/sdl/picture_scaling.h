// How the 320x200 picture is enlarged for the window. Sharp scaling repeats
// every picture pixel a whole number of times across and down, the least
// that reaches the shown area, and lets the renderer take that down to the
// area with linear filtering: rows of one pixel then look alike at any
// window size, and at whole multiples the result is exactly nearest
// neighbour. Pure functions: nothing here needs SDL.
#pragma once

#include <cstdint>

constexpr int picture_width = 320;
constexpr int picture_height = 200;

struct scale_factors {
    int across = 1;
    int down = 1;
};

// The largest 4:3 rectangle in an output of width x height pixels, as SDL
// letterboxes a logical size of 320x240.
void letterbox_area(int output_width, int output_height, int& width, int& height);

// The least whole numbers that make the picture at least area_width x
// area_height, kept within max_width x max_height (0: no limit).
scale_factors sharp_factors(int area_width, int area_height, int max_width, int max_height);

// Writes the picture's pixels through colours into pixels (pitch bytes a
// row, 32 bits a pixel), each repeated f.across times across and f.down
// times down: 320 f.across x 200 f.down pixels in all.
void expand_picture(const std::uint8_t* picture, const std::uint32_t colours[256], scale_factors f,
                    std::uint8_t* pixels, int pitch);
