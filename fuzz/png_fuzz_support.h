// What the PNG harnesses share: the input is decoded as it is and again with
// the CRC of every chunk made right, so that changes inside chunks reach the
// decoders instead of ending at the CRC test.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/formats/png_pictures.h"

inline std::vector<std::uint8_t> with_crcs_right(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    for (std::size_t at = 8; at + 12 <= out.size();) {
        const std::uint32_t length = be32(&out[at]);
        if (length > out.size() - at - 12) break;
        const std::uint32_t crc = png_crc(&out[at + 4], length + 4);
        for (int k = 0; k < 4; ++k) out[at + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        at += 12 + length;
    }
    return out;
}
