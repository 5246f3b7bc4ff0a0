// Pictures, palettes and a scratch directory for the format tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vdu/pages.h"
#include "vdu/palette.h"
#include "support/fixture_support.h"

using bytes = std::vector<std::uint8_t>;

// A picture of pseudo-random pixels from colours 0..colours-1; a run length
// above 1 makes stretches of equal pixels.
inline bytes noise_picture(std::uint32_t seed, int colours = 256, int run = 1) {
    bytes picture(page_bytes);
    std::uint32_t state = seed * 2654435761u + 1;
    std::uint8_t value = 0;
    for (int p = 0; p < page_bytes; ++p) {
        if (p % run == 0) {
            state = state * 1664525u + 1013904223u;
            value = static_cast<std::uint8_t>((state >> 16) % static_cast<std::uint32_t>(colours));
        }
        picture[p] = value;
    }
    return picture;
}

// A palette of distinct 6-bit entries.
inline palette_table test_palette(int shift = 0) {
    palette_table palette;
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>((i * 7 + shift) % 64);
    return palette;
}

inline bytes palette_bytes(const palette_table& palette) { return bytes(palette.begin(), palette.end()); }

// Outputs a failed read must leave alone.
struct untouched_outputs {
    bytes picture = bytes(page_bytes, 0x5A);
    palette_table palette = test_palette(11);
    bool unchanged() const { return picture == bytes(page_bytes, 0x5A) && palette == test_palette(11); }
};

inline void put_file(const std::string& name, const bytes& data) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
}

inline bytes file_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

inline void put16(bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Runs each test in a fresh directory of its own.
class ScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.make("kurel-formats");
        dir_ = scratch_.path;
    }
    void TearDown() override {
        scratch_.remove();
    }
    scratch_directory scratch_;
    std::filesystem::path dir_;
};
