/*
 * Checks that one coding of the difference between two blocks turns either block into the other.
 * Patterns of flags say which bytes differ, and the second block is made from the first by them.
 * The coding's size is held against its bound and, where known, its exact value, and the coding is
 * then applied twice in a row. A further test codes only the leading rows and applies them to a
 * whole page. The random seeds are fixed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "history/change_coding.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// After differs from before where `changed` says, by a value that is never 0.
bytes changed_copy(const bytes& before, const std::vector<bool>& changed, unsigned seed) {
    std::mt19937 random(seed);
    bytes after = before;
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The mask is 1..255, and an XOR with a value other than 0 cannot give the old byte back.
        if (changed[i]) after[i] = static_cast<std::uint8_t>(after[i] ^ (1 + random() % 255));
    }
    return after;
}

struct pattern {
    std::string name;
    std::vector<bool> changed;
    std::size_t expected_size;   // 0: only the bound is known
};

std::vector<bool> every(std::size_t n, std::size_t period, std::size_t first = 0) {
    std::vector<bool> changed(n, false);
    for (std::size_t i = first; i < n; i += period) changed[i] = true;
    return changed;
}

std::vector<pattern> patterns() {
    constexpr std::size_t n = 64000;
    std::vector<pattern> list;
    list.push_back({"nothing", std::vector<bool>(n, false), 0});
    list.push_back({"the first byte", every(n, n, 0), 2});
    list.push_back({"one byte inside", every(n, n, 4000), 4});
    list.push_back({"the last byte", every(n, n, n - 1), 2 + 2 + 2});   // two unchanged runs of 32768 at most
    list.push_back({"everything", std::vector<bool>(n, true), n + n / 128});
    // The single unchanged bytes are cheaper kept inside the runs, and the unchanged last byte is
    // not coded: 63999 bytes plus 500 run headers, 64499 in all.
    list.push_back({"every second byte", every(n, 2), n - 1 + (n - 1 + 127) / 128});
    list.push_back({"every third byte", every(n, 3), 0});
    list.push_back({"every fourth byte", every(n, 4), 0});
    std::mt19937 random(7);
    std::vector<bool> gaps(n, false);
    for (std::size_t i = 0; i < n; i += 1 + random() % 4) gaps[i] = true;
    list.push_back({"gaps of 0 to 3", gaps, 0});
    std::vector<bool> noise(n);
    for (std::size_t i = 0; i < n; ++i) noise[i] = random() % 2;
    list.push_back({"noise", noise, 0});
    return list;
}

TEST(ChangeCoding, CodingTurnsEachSideIntoTheOtherWithinTheBound) {
    bytes before(64000);
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    unsigned seed = 1;
    for (const pattern& p : patterns()) {
        const bytes after = changed_copy(before, p.changed, seed++);
        // The 16 spare bytes keep coding[size] readable even when the size equals the bound, and
        // their 0xEE shows a write past the end.
        bytes coding(max_coded_bytes(before.size()) + 16, 0xEE);
        const std::size_t size = code_change(before.data(), after.data(), before.size(), coding.data());
        EXPECT_LE(size, max_coded_bytes(before.size())) << p.name;
        // An expected size of 0 also marks an unknown one, so the pattern whose size really is 0
        // is picked by name.
        if (p.expected_size != 0 || p.name == "nothing") {
            EXPECT_EQ(size, p.expected_size) << p.name;
        }
        EXPECT_EQ(coding[size], 0xEE) << p.name << ": nothing written past the coding";
        bytes block = after;
        apply_change(coding.data(), size, block.data(), block.size());
        EXPECT_TRUE(block == before) << p.name << ": after, coded back, is before";
        apply_change(coding.data(), size, block.data(), block.size());
        EXPECT_TRUE(block == after) << p.name << ": and forth again";
    }
}

// A change of the first rows only: the coding of those rows applies to the whole page.
TEST(ChangeCoding, PrefixCodingLeavesTheRestOfTheBlock) {
    bytes before(64000, 3), after(64000, 3);
    after[100] = 9;
    // This is byte 43199, the last one inside the 320 * 135 coded bytes.
    after[320 * 134 + 319] = 4;
    bytes coding(max_coded_bytes(320 * 135));
    const std::size_t size = code_change(before.data(), after.data(), 320 * 135, coding.data());
    bytes block = after;
    block[320 * 150] = 77;   // beyond the coded rows
    apply_change(coding.data(), size, block.data(), block.size());
    bytes expected = before;
    expected[320 * 150] = 77;
    EXPECT_TRUE(block == expected);
}

}  // namespace
