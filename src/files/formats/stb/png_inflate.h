// stb_image's inflater for the PNG decoder of the browser build, with what
// stb_image keeps to itself: how far the output and the input went.
#pragma once

#include <cstddef>
#include <cstdint>

enum class inflate_end {
    finished,      // the last block ended
    output_full,   // the stream wanted more room than out_size
    damaged,       // anything else
};

// Inflates the zlib stream in[0..in_size) into out[0..out_size). produced is
// how much was written (at output_full: at least every byte before the
// symbol that did not fit); at finished, consumed is where the stream's last
// block ended (its Adler-32 follows).
inflate_end inflate_png_data(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size,
                             std::size_t& produced, std::size_t& consumed);
