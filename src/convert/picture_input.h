// A picture file as the converter takes it in: classified by its first
// bytes as the program's open command does, and read by the program's own
// readers. The page uses it too, to give the folder's pictures out as PNG.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/formats/indexed_picture.h"
#include "files/formats/picture_type.h"

// What the converter reads, for messages.
extern const char* const formats_read;

// Decodes a whole file into picture: 320x200 for every format but BIT (its
// rectangle); a PNG or GIF of another size is placed at the top left of a
// 320x200 picture of index 0. cut tells whether the picture was larger and lost its
// right or bottom part; read_as the format the file was read as. False,
// with the reason in why ("not a valid k38 file", ...), when the file is no
// picture that can be read.
bool decode_picture_input(std::span<const std::uint8_t> file, indexed_picture& picture, std::string& why, bool& cut,
                          picture_type& read_as);
