// Sharp scaling of the 320x200 picture to the area it is shown in: as if
// every picture pixel were first repeated a whole number of times across
// and down, the least that reaches the area, and that enlargement then
// brought to the area with linear filtering. Rows of one pixel then look
// alike at any window size, and at whole multiples the result is exactly
// nearest neighbour. Only the screen pixels where two picture pixels meet
// are blends; every other one is a plain copy. Pure functions: nothing here
// needs SDL.
#pragma once

#include <cstdint>
#include <vector>

constexpr int picture_width = 320;
constexpr int picture_height = 200;

// The largest 4:3 rectangle in an output of width x height pixels, as SDL
// letterboxes a logical size of 320x240.
void letterbox_area(int output_width, int output_height, int& width, int& height);

// Where the picture lies in an output of width x height pixels: the
// letterbox area, centred as SDL centres a logical size.
struct picture_area {
    int x, y, width, height;
};
picture_area centred_area(int output_width, int output_height);

// The position in the picture's 320x240 logical coordinates of the window
// point (x, y), for a window of window_width x window_height points whose
// output has output_width x output_height pixels (more on a HiDPI screen):
// what SDL_RenderWindowToLogical gives, for a window drawn without SDL's
// renderer. Outside the picture it lies out of 0..320 and 0..240.
void window_to_logical(int x, int y, int window_width, int window_height, int output_width, int output_height,
                       float& logical_x, float& logical_y);

// Where a screen column or row takes its colour from: picture pixel first,
// blended with the next one by weight / 256.
struct scale_tap {
    std::uint16_t first;
    std::uint16_t weight;   // 0..255
};

// The taps of count screen pixels showing length picture pixels.
void sharp_taps(int length, int count, std::vector<scale_tap>& taps);

// Everything sharp scaling to one area size needs, made when the size
// changes so that no frame allocates.
struct sharp_scaler {
    int width = 0;
    int height = 0;
    std::vector<scale_tap> columns;
    std::vector<scale_tap> rows;
    std::vector<std::uint32_t> scaled_rows;   // each picture row, scaled across
};

void prepare_sharp_scaler(sharp_scaler& scaler, int width, int height);

// Writes the picture through colours (32 bits a pixel, 8 bits a channel) as
// scaler.width x scaler.height pixels, pitch bytes a row.
void scale_sharp(sharp_scaler& scaler, const std::uint8_t* picture, const std::uint32_t colours[256],
                 std::uint8_t* pixels, int pitch);
