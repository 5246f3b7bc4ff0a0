// Classifying a picture file by its first bytes, as the open command does.
#pragma once

#include <cstdint>
#include <span>

enum class picture_type : std::uint8_t {
    raw = 0,   // any file that fits none of the tests
    kr3 = 1,
    k38 = 2,
    bit = 3,
    bmp = 4,
    pcx = 5,
    png = 6,   // beyond the original's types: read by the PNG decoder
    gif = 7,   // and by the GIF decoder
    cannot_open = 255,
};

// The tests, in this order: "KRL3_NON" is KR3; "K38_99" or "K38.99a" 01h is
// K38; "BMP98n" is BIT; "BM" is BMP; a first byte 0Ah is PCX; the PNG
// signature followed by a well-formed IHDR chunk is PNG; "GIF87a" or
// "GIF89a" is GIF; else RAW. A file too short for a test fails that test.
picture_type detect_picture_type_bytes(std::span<const std::uint8_t> first_bytes);

// Opens name and classifies it; cannot_open when it cannot be opened.
picture_type detect_picture_type(const char* name);
