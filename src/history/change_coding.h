// The coding of one change of a byte block, as the undo history keeps it:
// the XOR of the block before and after, as runs. Applied to the block after,
// the coding gives the block before, and applied again it gives the block
// after, so one coding serves undo and redo.
//
// A coding is a list of runs, each opened by one byte t:
//   t < 128   t + 1 changed bytes follow, each the XOR of before and after;
//   t >= 128  one more byte u follows: ((t - 128) * 256 + u) + 1 unchanged bytes.
// Unchanged stretches shorter than three bytes stay inside a run of changed
// bytes (they cost no more there), and the unchanged end of the block is left
// out, so a coding never holds more than max_coded_bytes(n).
#pragma once

#include <cstddef>
#include <cstdint>

// The longest coding of a change of n bytes: every byte changed, one run byte per 128.
constexpr std::size_t max_coded_bytes(std::size_t n) { return n + n / 128 + 1; }

// Codes how the n bytes of after differ from those of before into out, which
// holds at least max_coded_bytes(n) bytes; returns the length of the coding
// (0 when the blocks are equal).
std::size_t code_change(const std::uint8_t* before, const std::uint8_t* after, std::size_t n, std::uint8_t* out);

// XORs a coding of `size` bytes into the n bytes of block.
void apply_change(const std::uint8_t* coding, std::size_t size, std::uint8_t* block, std::size_t n);
