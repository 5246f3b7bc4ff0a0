// What every harness checks: a reader either loads a picture and a palette
// of 6-bit components, or leaves its outputs exactly as they were.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "files/formats/format_result.h"
#include "vdu/pages.h"
#include "vdu/palette.h"

constexpr std::uint8_t untouched_pixel = 0x5A;
constexpr std::uint8_t untouched_component = 0x77;

struct reader_outputs {
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(page_bytes, untouched_pixel);
    palette_table palette = [] {
        palette_table p;
        p.fill(untouched_component);
        return p;
    }();
};

inline void require(bool condition) {
    if (!condition) std::abort();
}

// After a read: loaded means a palette the DAC could hold; anything else
// means nothing changed.
inline void check_outputs(format_result result, const reader_outputs& out) {
    if (result == format_result::loaded) {
        for (std::uint8_t c : out.palette) require(c <= 63);
        return;
    }
    for (std::uint8_t p : out.picture) require(p == untouched_pixel);
    for (std::uint8_t c : out.palette) require(c == untouched_component);
}

inline std::span<const std::uint8_t> input(const std::uint8_t* data, std::size_t size) { return {data, size}; }
