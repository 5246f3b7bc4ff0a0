// GIF pictures in memory: the first frame of a GIF, decoded through giflib
// natively and through stb_image in the browser build, with the same
// pictures and results from both (a test holds the two side by side), and a
// still GIF written through the GIF writer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/formats/indexed_picture.h"

// Pictures of more pixels are refused before anything is allocated for them
// (stb_image holds ten bytes a pixel of the screen).
constexpr std::uint64_t max_gif_pixels = 1u << 22;

// The first frame must lie within this many bytes of the start of the file:
// the program reads no more of a GIF.
constexpr std::uint64_t max_gif_file_bytes = 1u << 26;

// True when bytes begin with "GIF87a" or "GIF89a".
bool is_gif(std::span<const std::uint8_t> bytes);

enum class gif_result {
    decoded,
    damaged,     // not a readable GIF: cut, corrupt, no image, or no GIF at all
    too_large,   // a screen of more than max_gif_pixels
};

// Decodes the first frame of a GIF onto its logical screen: the picture is
// the screen's size, the frame at its place, the rest of the screen the
// frame's transparent index (or 0 without one). The palette is the frame's
// local colour table, or else the global one, divided by 4; the entries
// past the table are those of built-in palette 1. picture is set only when
// decoded; for a damaged file, why holds the reason.
gif_result decode_gif(std::span<const std::uint8_t> bytes, indexed_picture& picture, std::string& why);
