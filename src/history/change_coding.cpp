// The run coding of a change of a byte block.
#include "history/change_coding.h"

#include <cstring>

namespace {

constexpr std::size_t longest_changed_run = 128;
constexpr std::size_t longest_unchanged_run = 32768;
// Unchanged stretches of this length or longer get a run of their own.
constexpr std::size_t shortest_unchanged_run = 3;

std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// True when none of the eight bytes of w is 0.
bool no_zero_byte(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    return ((w - ones) & ~w & highs) == 0;
}

// The first position from i on where the blocks differ, or n. Equal stretches
// are skipped a block at a time.
std::size_t next_difference(const std::uint8_t* before, const std::uint8_t* after, std::size_t i, std::size_t n) {
    constexpr std::size_t block = 64;
    while (i + block <= n && std::memcmp(before + i, after + i, block) == 0) i += block;
    while (i + 8 <= n && word_at(before + i) == word_at(after + i)) i += 8;
    while (i < n && before[i] == after[i]) ++i;
    return i;
}

// The end of the stretch of changes that starts at i: the first position of
// an unchanged stretch long enough for a run of its own, or of the unchanged
// end of the block, or n.
std::size_t changes_end(const std::uint8_t* before, const std::uint8_t* after, std::size_t i, std::size_t n) {
    while (i < n) {
        // Where every byte differs, eight at a time.
        if (i + 8 <= n && no_zero_byte(word_at(before + i) ^ word_at(after + i))) {
            i += 8;
            continue;
        }
        if (before[i] != after[i]) {
            ++i;
            continue;
        }
        std::size_t same = i;
        while (same < n && same - i < shortest_unchanged_run && before[same] == after[same]) ++same;
        if (same - i >= shortest_unchanged_run || same == n) return i;
        i = same;
    }
    return n;
}

}  // namespace

std::size_t code_change(const std::uint8_t* before, const std::uint8_t* after, std::size_t n, std::uint8_t* out) {
    std::size_t size = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t unchanged_from = i;
        i = next_difference(before, after, i, n);
        if (i == n) break;   // the unchanged end is left out
        std::size_t changed_from = i;
        if (i - unchanged_from < shortest_unchanged_run) {
            changed_from = unchanged_from;
        } else {
            for (std::size_t left = i - unchanged_from; left > 0;) {
                const std::size_t run = left < longest_unchanged_run ? left : longest_unchanged_run;
                out[size++] = static_cast<std::uint8_t>(0x80 | ((run - 1) >> 8));
                out[size++] = static_cast<std::uint8_t>((run - 1) & 0xFF);
                left -= run;
            }
        }
        i = changes_end(before, after, i, n);
        while (changed_from < i) {
            const std::size_t run = i - changed_from < longest_changed_run ? i - changed_from : longest_changed_run;
            out[size++] = static_cast<std::uint8_t>(run - 1);
            for (std::size_t k = 0; k < run; ++k) out[size + k] = before[changed_from + k] ^ after[changed_from + k];
            size += run;
            changed_from += run;
        }
    }
    return size;
}

void apply_change(const std::uint8_t* coding, std::size_t size, std::uint8_t* block, std::size_t n) {
    std::size_t at = 0;
    std::size_t pos = 0;
    while (at < size) {
        const std::uint8_t t = coding[at++];
        if (t < 0x80) {
            const std::size_t run = std::size_t(t) + 1;
            if (pos + run > n || at + run > size) return;
            for (std::size_t k = 0; k < run; ++k) block[pos + k] ^= coding[at + k];
            at += run;
            pos += run;
        } else {
            if (at >= size) return;
            pos += ((std::size_t(t) & 0x7F) << 8 | coding[at++]) + 1;
        }
    }
}
