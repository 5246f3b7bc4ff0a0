// Picture formats the converter does not read, known by their signatures, so
// that such a file is refused by name instead of being taken as RAW pixels.
#pragma once

#include <cstdint>
#include <span>

// "a JPEG picture", "a TIFF picture", ...; nullptr for any other file.
const char* foreign_format(std::span<const std::uint8_t> file);
