// Shots and dumps: the PNG through the DAC, the RAW bytes, and dumps of the
// published pages, written by script commands into a temporary directory.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_control.h"
#include "platform/headless/headless_shots.h"
#include "platform/platform.h"
#include "support/fixture_support.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, so a missing shot fails a size or content
// check. The stream iterators skip no whitespace, which binary data needs.
bytes file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads an 8-bit RGB PNG; false when it is not one of 320x200.
bool read_rgb_png(const std::string& path, bytes& rgb) {
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The kind is judged before format is overwritten, because from then on the field asks libpng
    // for RGB output and no longer tells what the file holds.
    const bool right_kind = image.width == 320 && image.height == 200 && image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    return right_kind && read;
}

class HeadlessShots : public ::testing::Test {
protected:
    // The tests name their files without a path, so they depend on make leaving the scratch
    // directory current.
    void SetUp() override {
        headless_reset();
        scratch_.make("kurel-shots");
    }
    void TearDown() override {
        headless_reset();
        scratch_.remove();
    }

    static void run_script(const std::string& text) {
        load_script(text);
    }

    // A display of every index in turn and a DAC of distinct entries.
    static void paint_display() {
        // Steps of 7 reach all 256 indices within a row, since 7 is odd, and i / 320 adds a shift
        // per row. Pixel 320 gets 2240 + 1, cut to 193.
        for (std::size_t i = 0; i < display_bytes; ++i) display_memory()[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
        // Each component stays within 0..63. Entries 8 and 200 share the first two, 8 and 55, and
        // only i / 4 tells them apart, 2 against 50.
        for (int i = 0; i < 256; ++i)
            write_dac_entry(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i % 64),
                            static_cast<std::uint8_t>(63 - i % 64), static_cast<std::uint8_t>(i / 4));
    }

    scratch_directory scratch_;
};

TEST(HeadlessWidening, SixBitsToEight) {
    struct widen_case {
        std::uint8_t in, out;
    };
    // The results follow v * 4 + v / 16: 42 gives 168 + 2 = 170, and 63 reaches the full 255. The
    // pairs 15, 16 and 31, 32 lie on either side of a step in v / 16.
    const widen_case cases[] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {31, 125}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
    for (const widen_case& c : cases) EXPECT_EQ(widened_component(c.in), c.out) << int(c.in);
}

TEST_F(HeadlessShots, PngShowsTheDisplayThroughTheDac) {
    paint_display();
    run_script("shot picture.png\n");
    bytes rgb;
    ASSERT_TRUE(read_rgb_png("picture.png", rgb));
    ASSERT_EQ(rgb.size(), display_bytes * 3);
    for (std::size_t i = 0; i < display_bytes; ++i) {
        const std::uint8_t index = display_memory()[i];
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(rgb[3 * i + c], widened_component(headless_dac()[3 * index + c])) << i << " " << c;
    }
}

TEST_F(HeadlessShots, RawIsDisplayThenDac) {
    paint_display();
    fs::create_directory("sub");
    run_script("shot sub/picture.RAW\n");
    const bytes raw = file_bytes("sub/picture.RAW");
    ASSERT_EQ(raw.size(), display_bytes + 768);
    EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + display_bytes, headless_display()));
    EXPECT_TRUE(std::equal(raw.begin() + display_bytes, raw.end(), headless_dac()));
}

TEST_F(HeadlessShots, ShotIsTakenAtItsFrame) {
    display_memory()[0] = 1;
    // Each display_frame_copied uses up one frame of the wait, so the shot is written during the
    // second call, when the byte is 2; the later 3 must not reach the file.
    run_script("wait 2\nshot a.raw\n");
    display_frame_copied();
    display_memory()[0] = 2;   // drawn before the second frame is shown
    display_frame_copied();
    display_memory()[0] = 3;
    EXPECT_EQ(file_bytes("a.raw").at(0), 2);
}

TEST_F(HeadlessShots, DumpWritesThePublishedPageAndPalette) {
    std::vector<bytes> pages(published_page_count, bytes(display_bytes));
    const std::uint8_t* page_pointers[published_page_count];
    for (int p = 0; p < published_page_count; ++p) {
        // Page p holds values from p * 40 to p * 40 + 12, so no two pages share a value and a dump
        // of the wrong page cannot pass.
        for (std::size_t i = 0; i < display_bytes; ++i) pages[p][i] = static_cast<std::uint8_t>(p * 40 + i % 13);
        page_pointers[p] = pages[p].data();
    }
    bytes palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    publish_program_state(page_pointers, palette.data());

    run_script("dump frame f\ndump stage s\ndump backdrop b\ndump canvas c\ndump clipboard k\n");
    const char* names[published_page_count] = {"f", "s", "b", "c", "k"};
    for (int p = 0; p < published_page_count; ++p) {
        bytes expected = pages[p];
        expected.insert(expected.end(), palette.begin(), palette.end());
        EXPECT_EQ(file_bytes(names[p]), expected) << names[p];
    }
}

TEST_F(HeadlessShots, UnwritableFileStopsTheRunner) {
    // The death test runs the script in a child process, so exit code 4 does not end the suite.
    EXPECT_EXIT(run_script("shot missing/a.png\n"), ::testing::ExitedWithCode(4), "line 1: cannot write missing/a.png");
}

TEST_F(HeadlessShots, DumpBeforeTheProgramHasPagesHoldsZeros) {
    run_script("dump canvas c\n");
    EXPECT_EQ(file_bytes("c"), bytes(display_bytes + 768, 0));
}

}  // namespace
