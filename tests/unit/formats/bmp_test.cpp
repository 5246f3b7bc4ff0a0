// The BMP reader: 8-bit bitmaps by their header fields, other files by the
// size rule, and malformed files.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/formats/bmp_format.h"
#include "format_test_support.h"

namespace {

// Pixel (x, y) of the test pictures.
std::uint8_t pixel_at(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) % 251); }

// The defaults give a plain 320x200 bitmap: 40-byte header, 256 colours, bottom row first, no
// compression. A test changes just the fields it is about.
struct bmp_options {
    int width = 320, height = 200;
    std::uint32_t info_size = 40;     // 12, 40, 108 or 124
    std::uint32_t colours = 0;        // biClrUsed; the palette written has this many entries (0: 256)
    bool top_down = false;
    bool rle = false;                 // then the pixel data is `rle_data`
    bytes rle_data;
    std::uint32_t gap = 0;            // bytes between the palette and the pixels
};

// An 8-bit bitmap as other programs write them. Palette entry k is blue k,
// green 255 - k, red k / 2.
bytes bmp8(const bmp_options& o) {
    // Both headers are laid out as zeros first because put32 and put16 write at fixed offsets. A
    // field not set below therefore reads as 0.
    bytes file(14 + o.info_size, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 14, o.info_size);
    std::uint32_t entries = o.colours == 0 ? 256 : o.colours;
    std::uint32_t entry_bytes = o.info_size == 12 ? 3 : 4;
    // The 12-byte header has 16-bit sizes and no place for compression, colour count or a reversed
    // row order, so those options have no effect on the header here.
    if (o.info_size == 12) {
        put16(file, 18, static_cast<std::uint16_t>(o.width));
        put16(file, 20, static_cast<std::uint16_t>(o.height));
        put16(file, 22, 1);
        put16(file, 24, 8);
    } else {
        put32(file, 18, static_cast<std::uint32_t>(o.width));
        // A negative height is how the format says that the top row is stored first.
        put32(file, 22, static_cast<std::uint32_t>(o.top_down ? -o.height : o.height));
        put16(file, 26, 1);
        put16(file, 28, 8);
        put32(file, 30, o.rle ? 1 : 0);
        put32(file, 46, o.colours);
    }
    for (std::uint32_t k = 0; k < entries; ++k) {
        file.push_back(static_cast<std::uint8_t>(k));
        file.push_back(static_cast<std::uint8_t>(255 - k));
        file.push_back(static_cast<std::uint8_t>(k / 2));
        if (entry_bytes == 4) file.push_back(0);
    }
    file.insert(file.end(), o.gap, 0xEE);
    // The pixel offset is the file's length at this moment, so this must come after the palette
    // and the gap and before the pixels. With the defaults it is 14 + 40 + 256 * 4 = 1078.
    put32(file, 10, static_cast<std::uint32_t>(file.size()));
    if (o.rle) {
        file.insert(file.end(), o.rle_data.begin(), o.rle_data.end());
    } else {
        // Rows are filled up to a multiple of four bytes: 321 pixels take 324. The filler is 0x99
        // and not 0, so that a reader taking padding for pixels does not get the black expected
        // outside the picture.
        int stride = (o.width + 3) / 4 * 4;
        for (int r = 0; r < o.height; ++r) {
            int y = o.top_down ? r : o.height - 1 - r;
            for (int x = 0; x < stride; ++x) file.push_back(x < o.width ? pixel_at(x, y) : 0x99);
        }
    }
    // The total size can only be filled in once the pixels are there.
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

// A file for the size rule: "BM", W and H at 18 and 22, a bit count that is
// not 8, the palette at 54 as bitmap 8 writes it, pixel rows of W + padding
// bytes from 1078.
bytes size_rule_bmp(int width, int height, int padding, std::uint16_t bit_count = 24) {
    // The file size at 2 and the pixel offset at 10 stay 0, so a reader must find the palette and
    // the pixels by their fixed places.
    bytes file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 14, 40);
    put32(file, 18, static_cast<std::uint32_t>(width));
    put32(file, 22, static_cast<std::uint32_t>(height));
    put16(file, 28, bit_count);
    for (int k = 0; k < 256; ++k) {
        file.push_back(static_cast<std::uint8_t>(k));
        file.push_back(static_cast<std::uint8_t>(255 - k));
        file.push_back(static_cast<std::uint8_t>(k / 2));
        file.push_back(0);
    }
    // Rows are stored bottom first: with a height of 200, stored row 0 is picture row 199.
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width + padding; ++x) file.push_back(x < width ? pixel_at(x, height - 1 - r) : 0x99);
    return file;
}

// The picture and palette a reader should give: the top-left part of the
// test picture, entries beyond `entries` black.
void expect_test_picture(const untouched_outputs& out, int width, int height, std::uint32_t entries = 256) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    for (int y = 0; y < page_height; ++y)
        for (int x = 0; x < page_width; ++x) {
            // Pixels beyond the page are simply not looked at, and page pixels outside the picture
            // must be 0. A larger picture is thus expected cropped, not scaled.
            std::uint8_t expected = x < width && y < height ? pixel_at(x, y) : 0;
            ASSERT_EQ(out.picture[y * page_width + x], expected) << x << "," << y;
        }
    // The file holds blue, green, red in 8 bits, the result red, green, blue in 6. Entry 200 is
    // stored as 200, 55, 100 and must come out as 25, 13, 50.
    for (std::uint32_t k = 0; k < 256; ++k) {
        bool in = k < entries;
        ASSERT_EQ(out.palette[3 * k], in ? (k / 2) / 4 : 0) << k;
        ASSERT_EQ(out.palette[3 * k + 1], in ? (255 - k) / 4 : 0) << k;
        ASSERT_EQ(out.palette[3 * k + 2], in ? k / 4 : 0) << k;
    }
}

TEST(Bmp, EightBitBitmapsOfTheSizesThatMatter) {
    struct Case { int width, height; std::size_t file_size; bool too_big; };
    // The sizes are 1078 plus the padded rows: 320 * 200 gives 65078, 324 * 200 gives 65878, and
    // 101 pixels padded to 104 give 312 bytes for three rows.
    const Case cases[] = {
        {320, 200, 65078, false},
        {321, 200, 65878, true},   // rows of 324 bytes
        {100, 50, 1078 + 5000, false},
        {320, 300, 1078 + 96000, true},
        {101, 3, 1078 + 312, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        bmp_options o;
        o.width = c.width;
        o.height = c.height;
        bytes file = bmp8(o);
        ASSERT_EQ(file.size(), c.file_size);
        bmp_probe probe;
        ASSERT_EQ(probe_bmp_bytes(file, probe), format_result::loaded);
        EXPECT_TRUE(probe.header_fields);
        // Too big means wider or taller than the page. It is only reported: the decode below still
        // loads the top-left part.
        EXPECT_EQ(probe.too_big, c.too_big);
        untouched_outputs out;
        ASSERT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::loaded);
        expect_test_picture(out, c.width, c.height);
    }
}

TEST(Bmp, HeaderFieldsDecideTheLayout) {
    struct Case { const char* what; bmp_options o; std::uint32_t entries; };
    bmp_options core;
    core.info_size = 12;
    core.width = 33;
    core.height = 20;
    bmp_options v5;
    v5.info_size = 124;
    v5.width = 50;
    v5.height = 30;
    bmp_options short_palette;
    // With 20 entries the pixels begin at 14 + 40 + 80 = 134. Pixel values go past 19 all the same
    // and must be kept as they are, with the missing entries black.
    short_palette.colours = 20;
    short_palette.width = 64;
    short_palette.height = 64;
    bmp_options top_down;
    top_down.top_down = true;
    // One column and one row more than the page. With the top row first, the surplus row is the
    // last one stored, the opposite end from a usual bitmap.
    top_down.width = 321;
    top_down.height = 201;
    bmp_options gap;
    gap.gap = 37;
    // The pixels start at 1078 + 37 = 1115, so a reader that computed their place from the palette
    // would load gap bytes.
    gap.width = 10;
    gap.height = 10;
    const Case cases[] = {
        {"12-byte header, 3-byte entries", core, 256},
        {"124-byte header", v5, 256},
        {"20 colours used", short_palette, 20},
        {"negative height: top row first", top_down, 256},
        {"pixels at their offset after a gap", gap, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bytes file = bmp8(c.o);
        bmp_probe probe;
        untouched_outputs out;
        ASSERT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::loaded);
        EXPECT_TRUE(probe.header_fields);
        expect_test_picture(out, c.o.width, c.o.height, c.entries);
    }
}

TEST(Bmp, Rle8Escapes) {
    bmp_options o;
    o.width = 6;
    o.height = 4;
    o.rle = true;
    o.info_size = 124;
    // Stored rows bottom first: row 3 (bottom) then 2, 1, 0.
    o.rle_data = {
        3, 0x11, 0, 3, 0x21, 0x22, 0x23, 0,   // row 3: run of 3, literal of 3 (padded)
        0, 0,                                  // end of line
        0, 2, 2, 1,                            // move right 2 and up 1: row 1, x 2
        2, 0x31, 9, 0x32,                      // run to x 4, and one clipped past the width
        0, 0,                                  // end of line: row 0
        0, 4, 1, 2, 3, 4,                      // literal of 4
        0, 1,                                  // end of bitmap
        5, 0x77,                               // never read
    };
    bytes file = bmp8(o);
    bmp_probe probe;
    untouched_outputs out;
    ASSERT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::loaded);
    // Seven columns are compared though the picture has six, so a clipped run that spills past the
    // width is caught.
    auto row = [&out](int y) { return bytes(out.picture.begin() + y * 320, out.picture.begin() + y * 320 + 7); };
    EXPECT_EQ(row(3), (bytes{0x11, 0x11, 0x11, 0x21, 0x22, 0x23, 0}));
    EXPECT_EQ(row(2), (bytes{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(row(1), (bytes{0, 0, 0x31, 0x31, 0x32, 0x32, 0}));
    EXPECT_EQ(row(0), (bytes{1, 2, 3, 4, 0, 0, 0}));
}

TEST(Bmp, SizeRuleForFilesThatAreNotEightBit) {
    struct Case { const char* what; bytes file; bool passes; std::int64_t padding; };
    // 54 header bytes and 320 * 200 * 3 pixel bytes, with no palette.
    bytes true_colour(192054, 0);   // a 24-bit 320x200 bitmap
    true_colour[0] = 'B';
    true_colour[1] = 'M';
    put32(true_colour, 14, 40);
    put32(true_colour, 18, 320);
    put32(true_colour, 22, 200);
    put16(true_colour, 28, 24);
    // The expected padding is what the file has beyond 1078 + W * H, shared among the rows and
    // rounded. For the 24-bit file that is 126976 / 200 = 634.88, so 635; but 635 * 200 is 127000
    // and not 126976, so the test fails. For 321x200 with 3 bytes of padding it is 600 / 200 = 3
    // exactly.
    const Case cases[] = {
        {"24-bit 320x200", true_colour, false, 635},
        {"rows of W bytes", size_rule_bmp(320, 200, 0), true, 0},
        {"rows padded by 3", size_rule_bmp(321, 200, 3), true, 3},
        {"4-bit header, rows of W bytes", size_rule_bmp(10, 2, 0, 4), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bmp_probe probe;
        // The probe answers loaded even when the size test fails; the verdict on the size is in
        // size_test_passed.
        ASSERT_EQ(probe_bmp_bytes(c.file, probe), format_result::loaded);
        EXPECT_FALSE(probe.header_fields);
        EXPECT_EQ(probe.size_test_passed, c.passes);
        EXPECT_EQ(probe.padding, c.padding);
    }
    bytes odd = size_rule_bmp(10, 2, 0, 4);
    odd.push_back(0);   // one byte over: (1 / 2) rounds to 1, and the test fails
    bmp_probe probe;
    ASSERT_EQ(probe_bmp_bytes(odd, probe), format_result::loaded);
    EXPECT_EQ(probe.padding, 1);
    EXPECT_FALSE(probe.size_test_passed);
}

TEST(Bmp, SizeRuleFilesDecodeLikeTheOldReader) {
    // Each row is 321 pixels and 3 bytes of padding. The reader has to step by 324 and keep 320,
    // or the rows would drift sideways.
    bytes file = size_rule_bmp(321, 200, 3);
    bmp_probe probe;
    untouched_outputs out;
    ASSERT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::loaded);
    EXPECT_TRUE(probe.too_big);
    expect_test_picture(out, 320, 200);

    // Stored bottom first, those rows are 299 down to 200, which lie below the page. The outputs
    // are used again on purpose: columns 100 to 319 still hold the previous picture and must come
    // back as 0.
    bytes tall = size_rule_bmp(100, 300, 0, 1);   // the first 100 stored rows are dropped
    ASSERT_EQ(decode_bmp(tall, out.picture.data(), out.palette, probe), format_result::loaded);
    expect_test_picture(out, 100, 200);
}

TEST(Bmp, TooLargeNeverLoads) {
    // The bit count stays 0, which is not 8, so this file goes by the size rule, with a single
    // row.
    bytes file(1078 + 64321 + 10, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 18, 64321);
    put32(file, 22, 1);
    bmp_probe probe;
    // The probe reports the width through too_large and still returns loaded; it is the decode
    // that refuses the file.
    ASSERT_EQ(probe_bmp_bytes(file, probe), format_result::loaded);
    EXPECT_TRUE(probe.too_large);
    untouched_outputs out;
    EXPECT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::not_this_format);
    EXPECT_TRUE(out.unchanged());

    // One pixel less in the header turns 10 spare bytes into 11, all padding of the one row. The
    // probe is reused, so the decode must also reset too_large.
    put32(file, 18, 64320);   // the widest that loads
    EXPECT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::loaded);
    EXPECT_FALSE(probe.too_large);
}

// 27 bytes: a 12-byte header for 1x1 pixels at offset 27, one byte after
// the palette's place, too little for a single 3-byte entry.
bytes room_for_no_palette() {
    // The offset at 10 says 27, the header size at 14 says 12, then come 16-bit width 1, height 1,
    // planes 1 and bit count 8. The headers end at 26, so one byte (0xEE) is left before the
    // pixels.
    return {'B', 'M', 27, 0, 0, 0, 0, 0, 0, 0, 27, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 8, 0, 0xEE};
}

TEST(Bmp, APaletteWithoutRoomHasNoEntries) {
    bytes file = room_for_no_palette();
    // A row of one pixel would normally be padded to four bytes. Loading here shows that the last
    // row's padding may be missing.
    file.push_back(0xAB);   // the one pixel
    bmp_probe probe;
    untouched_outputs out;
    ASSERT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::loaded);
    EXPECT_EQ(out.picture[0], 0xAB);
    EXPECT_TRUE(std::all_of(out.picture.begin() + 1, out.picture.end(), [](std::uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(out.palette.begin(), out.palette.end(), [](std::uint8_t v) { return v == 0; }))
        << "every entry lies beyond the file's: black";
}

TEST(Bmp, MalformedFilesAreRefusedWithoutChangingAnything) {
    bmp_options small;
    small.width = 20;
    small.height = 10;
    const bytes good = bmp8(small);
    // The file is taken by value, so each case patches its own copy and the good file stays good
    // for the next.
    auto with32 = [](bytes file, std::size_t at, std::uint32_t v) {
        put32(file, at, v);
        return file;
    };
    bmp_options rle;
    rle.width = 8;
    rle.height = 2;
    rle.rle = true;
    // A full run of 8 and an end of line, then a run of 4 in a row of 8 with neither a further
    // code nor an end of bitmap.
    rle.rle_data = {8, 1, 0, 0, 4, 2};   // ends inside the second row
    const bytes size_rule = size_rule_bmp(10, 3, 0);
    struct Case { const char* what; bytes file; format_result expected; };
    // Header values that cannot describe a picture give not_this_format; a plausible header whose
    // data is missing gives read_failed. The huge sizes belong to the second kind and also guard
    // the arithmetic: 0x7FFFFFFF rounded up to a multiple of four does not fit a signed 32-bit
    // number.
    const Case cases[] = {
        {"no BM", with32(good, 0, 0x12344D42 + 1), format_result::not_this_format},
        {"width 0", with32(good, 18, 0), format_result::not_this_format},
        {"width negative", with32(good, 18, static_cast<std::uint32_t>(-20)), format_result::not_this_format},
        {"height 0", with32(good, 22, 0), format_result::not_this_format},
        {"compression 3", with32(good, 30, 3), format_result::not_this_format},
        {"size rule, height 0", with32(size_rule_bmp(10, 1, 0), 22, 0), format_result::not_this_format},
        {"size rule, height negative", with32(size_rule_bmp(10, 1, 0), 22, static_cast<std::uint32_t>(-1)),
         format_result::not_this_format},
        {"rows cut short", bytes(good.begin(), good.end() - 1), format_result::read_failed},
        {"pixel offset past the end", with32(good, 10, 100000), format_result::read_failed},
        {"height far beyond the data", with32(good, 22, 0x7FFFFFFF), format_result::read_failed},
        {"width far beyond the data", with32(good, 18, 0x7FFFFFFF), format_result::read_failed},
        {"palette cut short", bytes(good.begin(), good.begin() + 500), format_result::read_failed},
        {"header cut short", bytes(good.begin(), good.begin() + 20), format_result::read_failed},
        {"RLE8 data ends early", bmp8(rle), format_result::read_failed},
        {"size rule, rows cut short", bytes(size_rule.begin(), size_rule.end() - 1), format_result::read_failed},
        {"size rule, no palette", bytes(size_rule.begin(), size_rule.begin() + 60), format_result::read_failed},
        {"no room for one palette entry, no pixels", room_for_no_palette(), format_result::read_failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh outputs for each case, so a change made by one refusal cannot hide behind another.
        untouched_outputs out;
        bmp_probe probe;
        EXPECT_EQ(decode_bmp(c.file, out.picture.data(), out.palette, probe), c.expected);
        EXPECT_TRUE(out.unchanged());
    }
}

TEST(Bmp, EncoderRoundTrips) {
    bytes picture = noise_picture(4);
    // The first size needs no padding; the second has rows of 37 pixels stored as 40 bytes, 200
    // bytes in all.
    for (auto [w, h] : {std::pair{320, 200}, std::pair{37, 5}}) {
        bytes file = encode_bmp(picture.data(), w, h, test_palette());
        EXPECT_EQ(file.size(), 1078u + static_cast<std::size_t>((w + 3) / 4 * 4 * h));
        bmp_probe probe;
        untouched_outputs out;
        ASSERT_EQ(decode_bmp(file, out.picture.data(), out.palette, probe), format_result::loaded);
        EXPECT_TRUE(probe.header_fields);
        // The reader divides components by four, so equality means that the encoder's 8-bit values
        // lead back to the same 6-bit ones without loss.
        EXPECT_EQ(out.palette, test_palette());
        // The encoder takes the top-left w by h pixels of a page that is always 320 wide, hence
        // the source index y * 320 + x even for the small picture.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(out.picture[y * 320 + x], x < w && y < h ? picture[y * 320 + x] : 0) << x << "," << y;
    }
}

}  // namespace
