// RAW, KR3, K38 and BIT: exact bytes, round trips, and malformed files.
#include <gtest/gtest.h>

#include <cstring>

#include "files/formats/picture_formats.h"
#include "format_test_support.h"

namespace {

// The record data of one index, straight from the description of the
// layout: scan from the first position with a flag and a counter.
bytes reference_k38_data(const bytes& picture, std::uint8_t index) {
    // An index the picture does not contain gives empty data, without even a start position, so
    // its record is just the index and a length of 0.
    bytes data;
    std::uint32_t j = 0;
    while (j < page_bytes && picture[j] != index) ++j;
    if (j == page_bytes) return data;
    // 0xFF marks the long form, so a run of 255 cannot be one byte: 254 is FE, 255 is FF FF 00,
    // 300 is FF 2C 01. The longest run, 64000, still fits the 16 bits.
    auto run = [&data](std::uint32_t length) {
        if (length < 255) {
            data.push_back(static_cast<std::uint8_t>(length));
        } else {
            data.push_back(0xFF);
            data.push_back(static_cast<std::uint8_t>(length & 0xFF));
            data.push_back(static_cast<std::uint8_t>(length >> 8));
        }
    };
    data.push_back(static_cast<std::uint8_t>(j & 0xFF));
    data.push_back(static_cast<std::uint8_t>(j >> 8));
    // Position j holds the index, so the first run counts pixels of the index and is at least 1.
    // The runs after it alternate between other pixels and pixels of the index, and no run of 0
    // can arise.
    bool inside = true;
    std::uint32_t counter = 0;
    for (std::uint32_t p = j; p < page_bytes; ++p) {
        if ((picture[p] == index) == inside) {
            ++counter;
        } else {
            // The pixel that ends a run is the first of the next one, so the counter restarts at
            // 1, not 0.
            run(counter);
            inside = !inside;
            counter = 1;
        }
    }
    // The last run is written even when it covers other pixels. The start and the runs of a record
    // therefore add up to 64000, which the broken layouts below rely on.
    run(counter);
    return data;
}

// Builds the file without the encoder under test: 12 bytes of signature and size (320 as 40 01,
// 200 as C8 00), the 768 palette bytes and two zeros put the first record at 782.
bytes reference_k38(const bytes& picture, const palette_table& palette) {
    bytes out = {'K', '3', '8', '.', '9', '9', 'a', 0x01, 0x40, 0x01, 0xC8, 0x00};
    out.insert(out.end(), palette.begin(), palette.end());
    out.push_back(0);
    out.push_back(0);
    // Each of the 256 indices gets a record in rising order, absent ones as three bytes. The
    // longest data, 64002 bytes, fits the 16-bit length.
    for (int i = 0; i < 256; ++i) {
        bytes data = reference_k38_data(picture, static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(data.size() & 0xFF));
        out.push_back(static_cast<std::uint8_t>(data.size() >> 8));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

// The data of record index in a K38 file, and its length field.
bytes k38_record(const bytes& file, int index) {
    // Records have no table of positions, so reaching one means stepping over those before it, 3
    // bytes of index and length plus the data each time. The file must hold whole records up to
    // the wanted one. The check of the index bytes does not stop the walk, it reports a record out
    // of place.
    std::size_t at = k38_header_bytes;
    for (int i = 0;; ++i) {
        EXPECT_EQ(file[at], i);
        std::size_t n = file[at + 1] | (file[at + 2] << 8);
        if (i == index) return bytes(file.begin() + at + 3, file.begin() + at + 3 + n);
        at += 3 + n;
    }
}

// The size is 782 bytes before the records, 256 * 3 for the index and length fields and 5 for the
// data of the one colour present: 782 + 768 + 5 = 1555.
TEST(K38, OneColourPictureIs1555Bytes) {
    bytes picture(page_bytes, 9);
    bytes file = encode_k38(picture.data(), test_palette());
    ASSERT_EQ(file.size(), 1555u);
    EXPECT_EQ(bytes(file.begin(), file.begin() + 12),
              (bytes{'K', '3', '8', '.', '9', '9', 'a', 0x01, 0x40, 0x01, 0xC8, 0x00}));
    EXPECT_EQ(bytes(file.begin() + 12, file.begin() + 780), palette_bytes(test_palette()));
    // Start 0, then one long run of 64000, which is FA00 in hex and stored low byte first.
    EXPECT_EQ(k38_record(file, 9), (bytes{0x00, 0x00, 0xFF, 0x00, 0xFA}));
    EXPECT_EQ(k38_record(file, 8), bytes{});
}

TEST(K38, RunLengthCases) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;   // [from, to) set to 1 on a 0 picture
        int index;
        bytes data;
    };
    // The cases sit at the borders of the coding: first and last pixel, and runs on both sides of
    // the 255 limit. For the run of 254, the start is 10 (0A 00), the run is FE, and the 64000 -
    // 264 = 63736 pixels left are F8F8 in hex, so FF F8 F8.
    const Case cases[] = {
        {"only the last pixel", {{63999, 64000}}, 1, {0xFF, 0xF9, 0x01}},
        {"the rest of that picture", {{63999, 64000}}, 0, {0x00, 0x00, 0xFF, 0xFF, 0xF9, 0x01}},
        {"only position 0", {{0, 1}}, 1, {0x00, 0x00, 0x01, 0xFF, 0xFF, 0xF9}},
        {"last run of 300", {{63700, 64000}}, 0, {0x00, 0x00, 0xFF, 0xD4, 0xF8, 0xFF, 0x2C, 0x01}},
        {"a run of 255", {{0, 255}}, 1, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x01, 0xF9}},
        {"a run of 254", {{10, 264}}, 1, {0x0A, 0x00, 0xFE, 0xFF, 0xF8, 0xF8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bytes picture(page_bytes, 0);
        for (auto [from, to] : c.spans) std::fill(picture.begin() + from, picture.begin() + to, 1);
        EXPECT_EQ(k38_record(encode_k38(picture.data(), test_palette()), c.index), c.data);
    }
}

// With every run 1 long, record 0 has 2 start bytes and 64000 runs, 64002 in all. Index 1 first
// appears at position 1, so its record has one run fewer: 64001.
TEST(K38, AlternatingPixelsGiveTheLargestRecord) {
    bytes picture(page_bytes);
    for (int p = 0; p < page_bytes; ++p) picture[p] = static_cast<std::uint8_t>(p % 2);
    bytes file = encode_k38(picture.data(), test_palette());
    bytes record = k38_record(file, 0);
    EXPECT_EQ(record.size(), 64002u);
    EXPECT_EQ(bytes(record.begin(), record.begin() + 2), (bytes{0, 0}));
    EXPECT_TRUE(std::all_of(record.begin() + 2, record.end(), [](std::uint8_t b) { return b == 1; }));
    EXPECT_EQ(k38_record(file, 1).size(), 64001u);
}

TEST(K38, EncoderMatchesTheScanOfTheLayoutAndRoundTrips) {
    struct Case { std::uint32_t seed; int colours; int run; };
    // The settings mix short and long runs: stretches of 300 and 600 equal pixels need the
    // three-byte form, while single pixels of two colours give mostly one-byte runs.
    for (const Case& c : {Case{1, 256, 1}, Case{2, 256, 7}, Case{3, 5, 300}, Case{4, 2, 1}, Case{5, 256, 600}}) {
        SCOPED_TRACE(c.seed);
        bytes picture = noise_picture(c.seed, c.colours, c.run);
        bytes file = encode_k38(picture.data(), test_palette());
        // The round trip alone would pass if encoder and decoder shared a mistake; comparing with
        // the separately built file catches that.
        EXPECT_EQ(file, reference_k38(picture, test_palette()));
        bytes back(page_bytes);
        palette_table palette{};
        ASSERT_EQ(decode_k38(file, back.data(), palette), format_result::loaded);
        EXPECT_EQ(back, picture);
        EXPECT_EQ(palette, test_palette());
    }
}

TEST(K38, OlderSignatureWithTheSameLayoutLoads) {
    bytes picture = noise_picture(8, 4, 50);
    bytes file = encode_k38(picture.data(), test_palette());
    // Replaces the first 8 bytes, so the 01 at offset 7 becomes 0 as well. Width, height, palette
    // and records stay as the encoder wrote them.
    std::memcpy(file.data(), "K38_99\0\0", 8);
    untouched_outputs out;
    EXPECT_EQ(decode_k38(file, out.picture.data(), out.palette), format_result::loaded);
    EXPECT_EQ(out.picture, picture);
}

// Byte edits of a valid two-colour file (0 everywhere, 1 at 100..199).
TEST(K38, BrokenLayoutsAreRefusedWithoutChangingAnything) {
    bytes picture(page_bytes, 0);
    std::fill(picture.begin() + 100, picture.begin() + 200, 1);
    const bytes good = encode_k38(picture.data(), test_palette());
    // Record 0 at 782: 00, n = 7, start 0 0, runs 100, 100, FF 38 F9 (63800).
    // Record 1 at 792: 01, n = 6, start 100 0, runs 100, FF 38 F9.
    ASSERT_EQ(bytes(good.begin() + 782, good.begin() + 801),
              (bytes{0, 7, 0, 0, 0, 100, 100, 0xFF, 0x38, 0xF9, 1, 6, 0, 100, 0, 100, 0xFF, 0x38, 0xF9}));
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, std::uint8_t>> edits;
        format_result expected;
    };
    // Each edit breaks one rule and leaves the file its full length. With 99 at 795, record 1
    // starts on a pixel record 0 already covers. FA at 791 makes the last run 64056, far past the
    // end. The edit for pixel 199 shortens one run to 99 and lengthens the next to 63801, so the
    // sum is still 64000 and just the coverage is wrong. A length of 4 at 793 leaves an FF without
    // its two bytes.
    const Case cases[] = {
        {"magic", {{3, 'X'}}, format_result::not_this_format},
        {"width", {{8, 0x41}}, format_result::not_this_format},
        {"height", {{10, 0xC7}}, format_result::not_this_format},
        {"index out of place", {{792, 2}}, format_result::not_this_format},
        {"run of 0", {{787, 0}}, format_result::not_this_format},
        {"runs of two records overlap", {{795, 99}}, format_result::not_this_format},
        {"run past the end", {{791, 0xFA}}, format_result::not_this_format},
        {"runs end before the last pixel", {{787, 99}}, format_result::not_this_format},
        {"pixel 199 covered by no record", {{797, 99}, {799, 0x39}}, format_result::not_this_format},
        {"record length cuts a run", {{793, 4}}, format_result::not_this_format},
        {"start beyond the picture", {{796, 0xFA}}, format_result::not_this_format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bytes file = good;
        for (auto [at, value] : c.edits) file[at] = value;
        untouched_outputs out;
        EXPECT_EQ(decode_k38(file, out.picture.data(), out.palette), c.expected);
        EXPECT_TRUE(out.unchanged());
    }
    // Cuts inside the signature, just before and at the first record, inside the long run of
    // record 0, before the last byte of record 1, and one byte off the end. A file that merely
    // stops early is a failed read, even when too short to show its signature.
    for (std::size_t length : {0u, 7u, 781u, 782u, 790u, 800u, static_cast<unsigned>(good.size() - 1)}) {
        SCOPED_TRACE(length);
        untouched_outputs out;
        EXPECT_EQ(decode_k38(bytes(good.begin(), good.begin() + length), out.picture.data(), out.palette),
                  format_result::read_failed);
        EXPECT_TRUE(out.unchanged());
    }
}

TEST(Raw, LayoutAndLengths) {
    bytes picture = noise_picture(1);
    bytes file = encode_raw(picture.data(), test_palette());
    ASSERT_EQ(file.size(), raw_file_bytes);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), file.begin()));
    EXPECT_TRUE(bytes(file.begin() + 64000, file.begin() + 64000 + 768) == palette_bytes(test_palette()));

    untouched_outputs out;
    bytes longer = file;
    // Bytes past the 64000 pixels and 768 palette bytes are ignored, so a longer file loads. One
    // of 64767 bytes, a single byte short, does not.
    longer.resize(70000, 0xEE);
    EXPECT_EQ(decode_raw(longer, out.picture.data(), out.palette), format_result::loaded);
    EXPECT_EQ(out.picture, picture);
    EXPECT_EQ(out.palette, test_palette());

    for (std::size_t length : {0u, 100u, 64000u, 64767u}) {
        untouched_outputs short_out;
        EXPECT_EQ(decode_raw(bytes(file.begin(), file.begin() + length), short_out.picture.data(), short_out.palette),
                  format_result::read_failed);
        EXPECT_TRUE(short_out.unchanged());
    }
}

// The low six bits are kept, with no clamping or scaling: FF becomes 63 but 64 becomes 0, where
// clamping would give 63.
TEST(Raw, PaletteComponentsAreCutToSixBits) {
    bytes file(raw_file_bytes, 0);
    file[64000] = 0xFF;
    file[64001] = 64;
    file[64002] = 63;
    untouched_outputs out;
    ASSERT_EQ(decode_raw(file, out.picture.data(), out.palette), format_result::loaded);
    EXPECT_EQ(out.palette[0], 63);
    EXPECT_EQ(out.palette[1], 0);
    EXPECT_EQ(out.palette[2], 63);
}

TEST(Kr3, LayoutAndAnyBytesInTheSkippedFields) {
    bytes picture = noise_picture(2);
    bytes file = encode_kr3(picture.data(), test_palette());
    ASSERT_EQ(file.size(), kr3_file_bytes);
    EXPECT_EQ(bytes(file.begin(), file.begin() + 22),
              (bytes{'K', 'R', 'L', '3', '_', 'N', 'O', 'N', 0x06, 0xFA, 0, 0, 0, 0, 0x3F, 0x01, 0xC7, 0, 0x3F,
                     0x01, 0xC7, 0}));
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), file.begin() + 22));
    EXPECT_EQ(file[64022], 0);
    EXPECT_EQ(file[64023], 0);
    EXPECT_TRUE(bytes(file.begin() + 64024, file.begin() + 64024 + 768) == palette_bytes(test_palette()));

    // Overwrites all that follows the 8-byte signature up to the pixels at 22, and one of the two
    // bytes between pixels and palette. The file must still load, so the decoder may not depend on
    // these fields.
    for (std::size_t i = 8; i < 22; ++i) file[i] = static_cast<std::uint8_t>(0xA0 + i);
    file[64022] = 0x77;
    untouched_outputs out;
    EXPECT_EQ(decode_kr3(file, out.picture.data(), out.palette), format_result::loaded);
    EXPECT_EQ(out.picture, picture);
    EXPECT_EQ(out.palette, test_palette());
}

TEST(Kr3, WrongMagicOrShortFileChangesNothing) {
    // The temporary picture lives until the end of this statement, so the pointer stays valid
    // while the encoder runs.
    bytes good = encode_kr3(noise_picture(3).data(), test_palette());
    bytes wrong = good;
    wrong[7] = 'X';
    struct Case { bytes file; format_result expected; };
    const Case cases[] = {
        {wrong, format_result::not_this_format},
        {bytes(good.begin(), good.end() - 1), format_result::read_failed},
        {bytes(good.begin(), good.begin() + 30000), format_result::read_failed},
        {bytes(good.begin(), good.begin() + 5), format_result::read_failed},
    };
    for (const Case& c : cases) {
        untouched_outputs out;
        EXPECT_EQ(decode_kr3(c.file, out.picture.data(), out.palette), c.expected);
        EXPECT_TRUE(out.unchanged());
    }
}

// A 16-byte header (signature, two more bytes, four corner values low byte first), then the pixels
// and the palette. The pixel count is passed separately from the corners so that a case can make
// the two disagree.
bytes bit_file(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, std::size_t pixel_bytes) {
    bytes file = {'B', 'M', 'P', '9', '8', 'n', 0x12, 0x34};
    for (std::uint16_t v : {x1, y1, x2, y2}) {
        file.push_back(static_cast<std::uint8_t>(v & 0xFF));
        file.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    // Values run from 1 to 251 and are never 0, so a copied pixel cannot be mistaken for a cleared
    // one.
    for (std::size_t i = 0; i < pixel_bytes; ++i) file.push_back(static_cast<std::uint8_t>(i % 251 + 1));
    const bytes palette = palette_bytes(test_palette());
    file.insert(file.end(), palette.begin(), palette.end());
    return file;
}

TEST(Bit, TenByFiveRectangleGoesToTheTopLeftOfAClearedClipboard) {
    untouched_outputs out;
    clipboard_extent extent;
    // Both corners belong to the rectangle: columns 10 to 19 are 10 wide and rows 20 to 24 are 5
    // high, 50 pixels in all. The extent reports the last row, 24 - 20 = 4, not the number of
    // rows.
    ASSERT_EQ(decode_bit(bit_file(10, 20, 19, 24, 50), out.picture.data(), out.palette, extent),
              format_result::loaded);
    EXPECT_EQ(extent.width, 10);
    EXPECT_EQ(extent.last_row, 4);
    EXPECT_EQ(out.palette, test_palette());
    for (int y = 0; y < page_height; ++y)
        for (int x = 0; x < page_width; ++x) {
            // The outputs start as 5A throughout, so a 0 outside the rectangle proves that the
            // decoder cleared the page.
            std::uint8_t expected = x < 10 && y < 5 ? static_cast<std::uint8_t>((y * 10 + x) % 251 + 1) : 0;
            ASSERT_EQ(out.picture[y * page_width + x], expected) << x << "," << y;
        }
}

TEST(Bit, WholePageRectangleLoads) {
    untouched_outputs out;
    clipboard_extent extent;
    ASSERT_EQ(decode_bit(bit_file(0, 0, 319, 199, 64000), out.picture.data(), out.palette, extent),
              format_result::loaded);
    EXPECT_EQ(extent.width, 320);
    EXPECT_EQ(extent.last_row, 199);
}

TEST(Bit, RectanglesThatDoNotFitAndShortFilesChangeNothing) {
    bytes not_bit = bit_file(0, 0, 9, 9, 100);
    not_bit[5] = 'm';
    bytes good = bit_file(0, 0, 9, 9, 100);
    struct Case { const char* what; bytes file; format_result expected; };
    // The cases with x2 = 320 and y2 = 200 carry all their 321 and 201 pixels, so the corners are
    // the reason for refusal, not a short file. The huge one has no pixels at all and must still
    // be refused for its corners: 65536 * 65536 would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"magic", not_bit, format_result::not_this_format},
        {"x2 < x1", bit_file(10, 0, 9, 0, 0), format_result::not_this_format},
        {"y2 < y1", bit_file(0, 5, 0, 4, 0), format_result::not_this_format},
        {"x2 = 320", bit_file(0, 0, 320, 0, 321), format_result::not_this_format},
        {"y2 = 200", bit_file(0, 0, 0, 200, 201), format_result::not_this_format},
        {"huge", bit_file(0, 0, 65535, 65535, 0), format_result::not_this_format},
        {"short rows", bytes(good.begin(), good.begin() + 16 + 99), format_result::read_failed},
        {"short palette", bytes(good.begin(), good.end() - 1), format_result::read_failed},
        {"short header", bytes(good.begin(), good.begin() + 12), format_result::read_failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        untouched_outputs out;
        // Values that no successful case here yields, so a write to the extent before a refusal
        // shows up.
        clipboard_extent extent{7, 8};
        EXPECT_EQ(decode_bit(c.file, out.picture.data(), out.palette, extent), c.expected);
        EXPECT_TRUE(out.unchanged());
        EXPECT_EQ(extent.width, 7);
        EXPECT_EQ(extent.last_row, 8);
    }
}

}  // namespace
