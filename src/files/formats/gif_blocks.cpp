// The walk over a GIF's blocks that both decoders make first, and the
// picture the first frame goes into.
#include "files/formats/gif_blocks.h"

#include <algorithm>
#include <cstring>

#include "files/formats/byte_source.h"

namespace {

// Checks a GIF's structure up to the end of its first image and notes where the colour table and
// coded data lie, without decoding any pixels. walk_gif_blocks moves one offset forward through
// the blocks and fills a gif_walk. start_gif_picture and gif_frame_row work from that walk without
// checking it again, so they need one that ended in gif_result::decoded.
constexpr std::size_t header_bytes = 13;   // signature and screen descriptor
// Counts the 0x2C introducer, which is already consumed when the descriptor is read; hence the - 1
// at its uses.
constexpr std::size_t descriptor_bytes = 10;

bool damaged(std::string& why, const char* reason) {
    why = reason;
    return false;
}

// Skips the sub-blocks from at up to and past their terminator; false when
// the file ends first. empty tells whether they held no data at all.
bool skip_sub_blocks(std::span<const std::uint8_t> bytes, std::size_t& at, bool& empty) {
    empty = true;
    for (;;) {
        if (at >= bytes.size()) return false;
        const std::uint8_t length = bytes[at++];
        if (length == 0) return true;
        // Compared with what is left, so at never passes the end. For the bytes 2, a, b, 0 the
        // first pass moves at by 3 and the second stops just past the 0.
        if (bytes.size() - at < length) return false;
        empty = false;
        at += length;
    }
}

}  // namespace

bool is_gif(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 6 &&
           (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

gif_result walk_gif_blocks(std::span<const std::uint8_t> bytes, gif_walk& walk, std::string& why) {
    walk = gif_walk{};
    why.clear();
    const auto fail = [&](const char* reason) {
        damaged(why, reason);
        return gif_result::damaged;
    };
    if (!is_gif(bytes)) return fail("not a GIF file");
    if (bytes.size() < header_bytes) return fail("the file ends early");
    walk.screen_width = le16(&bytes[6]);
    walk.screen_height = le16(&bytes[8]);
    const std::uint8_t screen_flags = bytes[10];
    std::size_t at = header_bytes;
    std::size_t global_at = 0;
    int global_entries = 0;
    if (screen_flags & 0x80) {
        // The low three bits give the table size: 0 means 2 entries, 7 means 256 entries or 768
        // bytes.
        global_entries = 2 << (screen_flags & 7);
        global_at = at;
        if (bytes.size() - at < std::size_t(3 * global_entries)) return fail("the file ends early");
        at += 3 * global_entries;
    }
    if (walk.screen_width == 0 || walk.screen_height == 0) return fail("a screen without pixels");
    // Multiplied in 64 bits and tested before a picture of this size is allocated. Unlike the
    // damaged results, this one leaves why empty.
    if (std::uint64_t(walk.screen_width) * walk.screen_height > max_gif_pixels) return gif_result::too_large;
    for (;;) {
        if (at >= bytes.size()) return fail("the file ends early");
        const std::uint8_t introducer = bytes[at++];
        if (introducer == 0x3B) return fail("no image");
        if (introducer == 0x21) {
            if (at >= bytes.size()) return fail("the file ends early");
            const std::uint8_t label = bytes[at++];
            // A graphic control extension names the next image's transparent
            // index; the last one before the image counts.
            if (label == 0xF9 && at + 5 <= bytes.size() && bytes[at] == 4)
                walk.transparent = (bytes[at + 1] & 1) ? bytes[at + 4] : -1;
            bool empty = false;
            // at still stands on the first length byte, even after a graphic control extension was
            // read, so all extensions are skipped alike.
            if (!skip_sub_blocks(bytes, at, empty)) return fail("the file ends early");
            continue;
        }
        if (introducer != 0x2C) return fail("an unknown block");
        break;
    }
    if (bytes.size() - at < descriptor_bytes - 1) return fail("the file ends early");
    walk.left = le16(&bytes[at]);
    walk.top = le16(&bytes[at + 2]);
    walk.width = le16(&bytes[at + 4]);
    walk.height = le16(&bytes[at + 6]);
    const std::uint8_t image_flags = bytes[at + 8];
    at += descriptor_bytes - 1;
    walk.interlaced = (image_flags & 0x40) != 0;
    // The global table holds unless the image brings its own. With neither, table_entries stays 0
    // and is refused below.
    walk.table_at = global_at;
    walk.table_entries = global_entries;
    if (image_flags & 0x80) {
        walk.table_entries = 2 << (image_flags & 7);
        walk.table_at = at;
        if (bytes.size() - at < std::size_t(3 * walk.table_entries)) return fail("the file ends early");
        at += 3 * walk.table_entries;
    }
    if (at >= bytes.size()) return fail("the file ends early");
    walk.code_size = bytes[at++];
    // data_at is the first sub-block's length byte and data_end lies past the terminator, so a
    // decoder must step over the length bytes in between.
    walk.data_at = at;
    bool empty = false;
    if (!skip_sub_blocks(bytes, at, empty)) return fail("the file ends early");
    walk.data_end = at;
    if (walk.width == 0 || walk.height == 0) return fail("an image without pixels");
    // Touching the edge is allowed: left 300 with width 20 fits a screen 320 wide. Later rows can
    // then be placed without clipping.
    if (walk.left + walk.width > walk.screen_width || walk.top + walk.height > walk.screen_height)
        return fail("an image outside the screen");
    if (walk.table_entries == 0) return fail("no colour table");
    if (walk.code_size < 1 || walk.code_size > 8) return fail("a wrong code size");
    if (empty) return fail("an image without data");
    return gif_result::decoded;
}

void start_gif_picture(std::span<const std::uint8_t> bytes, const gif_walk& walk, indexed_picture& picture) {
    picture.width = walk.screen_width;
    picture.height = walk.screen_height;
    // Pixels the frame does not cover keep the transparent index, or 0 when there is none (-1).
    picture.pixels.assign(std::size_t(walk.screen_width) * walk.screen_height,
                          static_cast<std::uint8_t>(std::max(walk.transparent, 0)));
    // Entries beyond a short colour table keep these built-in colours. The file's 8-bit components
    // lose two bits, so 255 becomes 63.
    picture.palette = builtin_palette(1);
    for (int k = 0; k < walk.table_entries; ++k)
        for (int c = 0; c < 3; ++c) picture.palette[3 * k + c] = bytes[walk.table_at + 3 * k + c] >> 2;
}

// Turns the n-th coded row into its row within the image. Interlaced rows come in four passes;
// with height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. For n = 4 the first two passes take 2
// and 1 rows, leaving n = 1 in the third: 2 + 1 * 4 = 6.
int gif_frame_row(const gif_walk& walk, int n) {
    if (!walk.interlaced) return n;
    static constexpr int starts[4] = {0, 4, 2, 1};
    static constexpr int steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // Rounded up, since a pass that is cut off by the bottom edge still holds its last row.
        const int rows = walk.height > starts[pass] ? (walk.height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (n < rows) return starts[pass] + n * steps[pass];
        n -= rows;
    }
    // Reached when n is past the last interlaced row; without interlacing such an n is returned
    // unchanged.
    return walk.height - 1;
}
