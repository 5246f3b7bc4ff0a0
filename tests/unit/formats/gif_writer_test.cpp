#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/formats/gif_format.h"
#include "files/formats/gif_writer.h"

namespace {

palette_table grey() {
    palette_table p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i / 12);
    return p;
}

std::vector<std::uint8_t> taken() {
    std::vector<std::uint8_t> out;
    gif_take_bytes(out);
    return out;
}

// Nothing is coded outside a GIF, and a size of 0 starts none.
TEST(GifWriter, FramesNeedAGifOfSomeSize) {
    const std::uint8_t pixel = 0;
    EXPECT_FALSE(gif_end());
    EXPECT_FALSE(gif_add_frame(&pixel, grey(), 10));
    EXPECT_FALSE(gif_begin(0, 5, grey(), false));
    EXPECT_FALSE(gif_begin(5, 0, grey(), true));
    EXPECT_FALSE(gif_add_frame(&pixel, grey(), 10));
    EXPECT_TRUE(taken().empty());
}

// The bytes come out as the frames go in; together they are one GIF, and a
// GIF begun anew forgets what the one before left untaken.
TEST(GifWriter, BytesComeOutAFrameAtATime) {
    const std::vector<std::uint8_t> frame(4 * 3, 7);
    ASSERT_TRUE(gif_begin(4, 3, grey(), true));
    ASSERT_TRUE(gif_add_frame(frame.data(), grey(), 10));
    std::vector<std::uint8_t> all = taken();
    ASSERT_GE(all.size(), 13u);
    EXPECT_EQ(std::vector<std::uint8_t>(all.begin(), all.begin() + 6),
              (std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
    ASSERT_TRUE(gif_add_frame(frame.data(), grey(), 200));
    ASSERT_TRUE(gif_end());
    const std::vector<std::uint8_t> rest = taken();
    all.insert(all.end(), rest.begin(), rest.end());
    EXPECT_EQ(all.back(), 0x3B) << "the trailer ends the GIF";
    EXPECT_TRUE(taken().empty());
    EXPECT_FALSE(gif_end()) << "ended once";

    // A GIF begun while another is being written drops that one, bytes and all.
    ASSERT_TRUE(gif_begin(4, 3, grey(), false));
    ASSERT_TRUE(gif_begin(4, 3, grey(), false));
    ASSERT_TRUE(gif_add_frame(frame.data(), grey(), 0));
    ASSERT_TRUE(gif_end());
    const std::vector<std::uint8_t> still = taken();

    // The converter's still in memory (giflib's encoder) shows the same picture.
    indexed_picture written, in_memory;
    std::string why;
    ASSERT_EQ(decode_gif(still, written, why), gif_result::decoded) << why;
    const std::vector<std::uint8_t> bytes = encode_gif({4, 3, frame, grey()});
    ASSERT_EQ(decode_gif(bytes, in_memory, why), gif_result::decoded) << why;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6),
              (std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_EQ(in_memory.width, 4);
    EXPECT_EQ(in_memory.height, 3);
    EXPECT_EQ(in_memory.pixels, frame);
    EXPECT_EQ(in_memory.pixels, written.pixels);
    EXPECT_EQ(in_memory.palette, written.palette);
}

}  // namespace
