// The PCX encoder and the two-step reader.
#include <gtest/gtest.h>

#include "files/formats/pcx_format.h"
#include "format_test_support.h"

namespace {

// The encoded rows of a written file (between the header and the marker).
bytes pcx_data(const bytes& file) { return bytes(file.begin() + 128, file.end() - 769); }

// A PCX file of any size, each pixel written as a run of 1: pixel (x, y) is
// (x + 3y) % 256, the palette 8-bit values 0..255 repeating.
bytes any_size_pcx(int width, int height, int planes = 1, bool marker = true) {
    bytes file(128, 0);
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    put16(file, 8, static_cast<std::uint16_t>(width - 1));
    put16(file, 10, static_cast<std::uint16_t>(height - 1));
    file[65] = static_cast<std::uint8_t>(planes);
    put16(file, 66, static_cast<std::uint16_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * planes; ++x) {
            file.push_back(0xC1);
            file.push_back(static_cast<std::uint8_t>((x + 3 * y) % 256));
        }
    file.push_back(marker ? 0x0C : 0x00);
    for (int i = 0; i < 768; ++i) file.push_back(static_cast<std::uint8_t>(i % 256));
    return file;
}

TEST(Pcx, OneColourPictureIs3297BytesWithTheWrittenHeader) {
    bytes picture(page_bytes, 0x21);
    bytes file = encode_pcx(picture.data(), test_palette());
    ASSERT_EQ(file.size(), 3297u);
    bytes header(128, 0);
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    put16(header, 8, 319);
    put16(header, 10, 199);
    put16(header, 12, 320);
    put16(header, 14, 200);
    header[65] = 1;
    put16(header, 66, 320);
    put16(header, 68, 1);
    EXPECT_EQ(bytes(file.begin(), file.begin() + 128), header);
    bytes row = {0xFF, 0x21, 0xFF, 0x21, 0xFF, 0x21, 0xFF, 0x21, 0xFF, 0x21, 0xC5, 0x21};
    bytes data = pcx_data(file);
    for (int y = 0; y < 200; ++y) ASSERT_EQ(bytes(data.begin() + 12 * y, data.begin() + 12 * y + 12), row);
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(file[file.size() - 768 + i], test_palette()[i] * 4);
}

TEST(Pcx, RunsOfFirstRowCases) {
    struct Case { const char* what; std::vector<std::pair<int, std::uint8_t>> pixels; bytes start; };
    // Each case sets pixels at the start of row 0 of a picture of 0x10s and
    // gives the first encoded bytes.
    const Case cases[] = {
        {"single pixel below C0h", {{0, 0xBF}}, {0xBF, 0xFF, 0x10}},
        {"single pixel C0h", {{0, 0xC0}}, {0xC1, 0xC0, 0xFF, 0x10}},
        {"single pixel FFh", {{0, 0xFF}}, {0xC1, 0xFF, 0xFF, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bytes picture(page_bytes, 0x10);
        for (auto [x, v] : c.pixels) picture[x] = v;
        bytes data = pcx_data(encode_pcx(picture.data(), test_palette()));
        EXPECT_EQ(bytes(data.begin(), data.begin() + c.start.size()), c.start);
    }
}

TEST(Pcx, RunOf64IsSplitAndRunsNeverCrossARow) {
    bytes picture(page_bytes, 0);
    for (int x = 0; x < 64; ++x) picture[x] = 0x42;   // then 256 zeros
    for (int x = 0; x < 64; ++x) picture[320 + x] = 0xD0;
    bytes data = pcx_data(encode_pcx(picture.data(), test_palette()));
    bytes expected = {0xFF, 0x42, 0x42, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xC4, 0x00,
                      0xFF, 0xD0, 0xC1, 0xD0};
    EXPECT_EQ(bytes(data.begin(), data.begin() + expected.size()), expected);

    bytes all_zero(page_bytes, 0);
    all_zero[319] = 5;   // the last pixel of row 0 and the first of row 1 differ
    data = pcx_data(encode_pcx(all_zero.data(), test_palette()));
    EXPECT_EQ(bytes(data.begin(), data.begin() + 14),
              (bytes{0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xC4, 0, 0x05, 0xFF}));
}

TEST(Pcx, RoundTripGivesThePictureAndPalette) {
    for (int run : {1, 3, 70}) {
        SCOPED_TRACE(run);
        bytes picture = noise_picture(static_cast<std::uint32_t>(run), 256, run);
        bytes file = encode_pcx(picture.data(), test_palette());
        pcx_probe probe;
        ASSERT_EQ(probe_pcx_bytes(file, probe), format_result::loaded);
        EXPECT_TRUE(probe.palette_marker);
        EXPECT_FALSE(probe.too_big);
        untouched_outputs out;
        ASSERT_EQ(decode_pcx(file, out.picture.data(), out.palette, probe), format_result::loaded);
        EXPECT_EQ(out.picture, picture);
        EXPECT_EQ(out.palette, test_palette());
    }
}

TEST(Pcx, SizesOtherThanThePage) {
    struct Case { int width, height; bool too_big; };
    for (const Case& c : {Case{640, 480, true}, Case{321, 200, false}, Case{320, 201, false}, Case{320, 202, true},
                          Case{100, 50, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        bytes file = any_size_pcx(c.width, c.height);
        pcx_probe probe;
        untouched_outputs out;
        ASSERT_EQ(decode_pcx(file, out.picture.data(), out.palette, probe), format_result::loaded);
        EXPECT_EQ(probe.too_big, c.too_big);
        for (int y = 0; y < page_height; ++y)
            for (int x = 0; x < page_width; ++x) {
                std::uint8_t expected = x < c.width && y < c.height ? static_cast<std::uint8_t>((x + 3 * y) % 256) : 0;
                ASSERT_EQ(out.picture[y * page_width + x], expected) << x << "," << y;
            }
        for (int i = 0; i < 768; ++i) ASSERT_EQ(out.palette[i], (i % 256) / 4);
    }
}

TEST(Pcx, SixteenColourFileHasNoMarkerAndIsDecodedPlanesSideBySide) {
    bytes file = any_size_pcx(40, 10, 4, false);
    pcx_probe probe;
    ASSERT_EQ(probe_pcx_bytes(file, probe), format_result::loaded);
    EXPECT_FALSE(probe.palette_marker);
    untouched_outputs out;
    ASSERT_EQ(decode_pcx(file, out.picture.data(), out.palette, probe), format_result::loaded);
    for (int x = 0; x < 160; ++x) ASSERT_EQ(out.picture[9 * page_width + x], (x + 27) % 256);
    EXPECT_EQ(out.picture[9 * page_width + 160], 0);
}

TEST(Pcx, RunCrossingARowEndGoesOnInTheNextRow) {
    bytes file = any_size_pcx(4, 3);
    // Replace the 24 data bytes of 3 rows of 4 with: 3 pixels of 7, a run of
    // 5 of 9 crossing into row 1, a run of 0, then row 2, and a byte too many.
    bytes data = {7, 7, 7, 0xC5, 9, 0xC0, 0x55, 0x33, 1, 2, 3, 0x44};
    file.erase(file.begin() + 128, file.begin() + 128 + 24);
    file.insert(file.begin() + 128, data.begin(), data.end());
    pcx_probe probe;
    untouched_outputs out;
    ASSERT_EQ(decode_pcx(file, out.picture.data(), out.palette, probe), format_result::loaded);
    EXPECT_EQ(bytes(out.picture.begin(), out.picture.begin() + 4), (bytes{7, 7, 7, 9}));
    EXPECT_EQ(bytes(out.picture.begin() + 320, out.picture.begin() + 324), (bytes{9, 9, 9, 9}));
    EXPECT_EQ(bytes(out.picture.begin() + 640, out.picture.begin() + 645), (bytes{0x33, 1, 2, 3, 0}));
}

TEST(Pcx, MalformedFilesAreRefusedWithoutChangingAnything) {
    const bytes good = any_size_pcx(20, 10);
    auto edited = [&good](std::size_t at, std::uint8_t value) {
        bytes file = good;
        file[at] = value;
        return file;
    };
    bytes no_rows = good;
    put16(no_rows, 6, 5);   // ymin 5, ymax 4
    put16(no_rows, 10, 4);
    bytes wrapped_row_bytes = good;   // 16-bit product 2 x 32768 = 0
    wrapped_row_bytes[65] = 2;
    put16(wrapped_row_bytes, 66, 32768);
    bytes cut = good;
    cut.erase(cut.begin() + 128 + 100, cut.begin() + 128 + 200);   // rows end before the last one
    bytes tiny = any_size_pcx(1, 1);
    tiny.erase(tiny.end() - 69, tiny.end());   // 830 bytes: the last 768 reach into the header
    struct Case { const char* what; bytes file; format_result expected; };
    const Case cases[] = {
        {"first byte", edited(0, 0x0B), format_result::not_this_format},
        {"empty", bytes{}, format_result::not_this_format},
        {"0 bytes per line", edited(66, 0), format_result::read_failed},
        {"0 planes", edited(65, 0), format_result::read_failed},
        {"16-bit row bytes of 0", wrapped_row_bytes, format_result::read_failed},
        {"ymax < ymin", no_rows, format_result::read_failed},
        {"truncated data", cut, format_result::read_failed},
        {"header only", bytes(good.begin(), good.begin() + 128), format_result::read_failed},
        {"short header", bytes(good.begin(), good.begin() + 100), format_result::read_failed},
        {"palette overlapping the header", tiny, format_result::read_failed},
        {"huge picture from a small file", edited(11, 0x7F), format_result::read_failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        untouched_outputs out;
        pcx_probe probe;
        EXPECT_EQ(decode_pcx(c.file, out.picture.data(), out.palette, probe), c.expected);
        EXPECT_TRUE(out.unchanged());
    }
}

// The codes of a picture's rows as the format defines them, one run at a time.
bytes plain_codes(const bytes& picture) {
    bytes codes;
    for (int y = 0; y < page_height; ++y) {
        const std::uint8_t* row = picture.data() + y * page_width;
        for (int x = 0; x < page_width;) {
            int count = 1;
            while (count < 63 && x + count < page_width && row[x + count] == row[x]) ++count;
            if (count > 1 || row[x] >= 0xC0) codes.push_back(static_cast<std::uint8_t>(0xC0 + count));
            codes.push_back(row[x]);
            x += count;
        }
    }
    return codes;
}

// A picture whose pixels come in stretches of 1 to longest pixels, in values
// from low up, so that runs meet single pixels at every place of a row.
bytes stretchy_picture(std::uint32_t seed, int longest, int low) {
    bytes picture(page_bytes);
    std::uint32_t state = seed;
    for (int p = 0; p < page_bytes;) {
        state = state * 1664525u + 1013904223u;
        const int length = 1 + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(longest));
        const auto value = static_cast<std::uint8_t>(low + (state >> 20) % static_cast<std::uint32_t>(256 - low));
        for (int k = 0; k < length && p < page_bytes; ++k) picture[p++] = value;
    }
    return picture;
}

TEST(Pcx, EncoderAgreesWithAPlainCodingOfTheRows) {
    struct Case { const char* what; bytes picture; };
    const Case cases[] = {
        {"noise", noise_picture(7)},
        {"noise in stretches of 2", noise_picture(8, 256, 2)},
        {"short stretches", stretchy_picture(1, 3, 0)},
        {"stretches up to 70", stretchy_picture(2, 70, 0)},
        {"values of C0h and above", stretchy_picture(3, 2, 0xC0)},
        {"one colour", bytes(page_bytes, 0xC7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pcx_data(encode_pcx(c.picture.data(), test_palette())), plain_codes(c.picture));
    }
}

// The rows that codes give, read one code at a time: a run that reaches the
// end of a row goes on in the next, columns from 320 and rows from 200 are
// dropped. complete tells whether the codes reached the end of the last row.
bytes plain_reading(const bytes& codes, std::uint32_t rows, bool& complete) {
    bytes picture(page_bytes, 0);
    std::uint64_t position = 0, total = std::uint64_t{rows} * page_width;
    std::size_t at = 0;
    complete = false;
    while (position < total) {
        if (at == codes.size()) return picture;
        std::uint32_t count = 1;
        std::uint8_t value = codes[at++];
        if (value >= 0xC0) {
            count = value & 0x3F;
            if (at == codes.size()) return picture;
            value = codes[at++];
        }
        for (; count > 0 && position < total; --count, ++position)
            if (position < page_bytes) picture[position] = value;
    }
    complete = true;
    return picture;
}

// A file of rows as wide as the page whose data are the given codes.
bytes page_wide_pcx(const bytes& codes, int rows) {
    bytes file = any_size_pcx(page_width, 1);
    put16(file, 10, static_cast<std::uint16_t>(rows - 1));
    file.erase(file.begin() + 128, file.end() - 769);
    file.insert(file.begin() + 128, codes.begin(), codes.end());
    return file;
}

// Codes of every kind in a mix: pixels below C0h, C1h and a value, and a
// share (in percent) of runs of 0 to 63.
bytes mixed_codes(std::uint32_t seed, std::size_t count, int run_share) {
    bytes codes;
    std::uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t kind = next() % 100, value = next() % 256;
        if (static_cast<int>(kind) < run_share) {
            codes.push_back(static_cast<std::uint8_t>(0xC0 + next() % 64));
            codes.push_back(static_cast<std::uint8_t>(value));
        } else if (value >= 0xC0 || kind % 2 == 0) {
            codes.push_back(0xC1);
            codes.push_back(static_cast<std::uint8_t>(value));
        } else {
            codes.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return codes;
}

using PcxFiles = ScratchDirectory;

// The reader works on many codes at once where it can; whatever the mix, and
// read from memory or from a file in blocks, it gives what reading code by
// code gives, and fails exactly when the codes end before the last row.
TEST_F(PcxFiles, DecodingAgreesWithAPlainReadingOfTheCodes) {
    struct Case { const char* what; bytes codes; int rows; };
    bytes on_a_marker = mixed_codes(4, 50000, 2);
    on_a_marker.push_back(0xC1);
    bytes on_a_run_marker = mixed_codes(5, 50000, 2);
    on_a_run_marker.push_back(0xC9);
    const Case cases[] = {
        {"busy", mixed_codes(1, 70000, 1), 200},
        {"many runs", mixed_codes(2, 30000, 30), 200},
        {"runs only", mixed_codes(3, 5000, 100), 200},
        {"taller than the page", mixed_codes(6, 90000, 3), 260},
        {"fewer rows", mixed_codes(7, 40000, 3), 120},
        {"codes that end early", mixed_codes(8, 20000, 1), 200},
        {"ending on a marker", on_a_marker, 200},
        {"ending on the marker of a run", on_a_run_marker, 200},
        {"only single pixels of C1h", bytes(128000, 0xC1), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool complete = false;
        const bytes expected = plain_reading(c.codes, static_cast<std::uint32_t>(c.rows), complete);
        const bytes file = page_wide_pcx(c.codes, c.rows);
        put_file("codes.pcx", file);
        for (bool from_file : {false, true}) {
            SCOPED_TRACE(from_file ? "from a file" : "in memory");
            untouched_outputs out;
            pcx_probe probe;
            const format_result result = from_file ? read_pcx("codes.pcx", out.picture.data(), out.palette, probe)
                                                   : decode_pcx(file, out.picture.data(), out.palette, probe);
            if (complete) {
                ASSERT_EQ(result, format_result::loaded);
                EXPECT_EQ(out.picture, expected);
            } else {
                EXPECT_EQ(result, format_result::read_failed);
                EXPECT_TRUE(out.unchanged());
            }
        }
    }
}

// Short files of a row or two end their codes at every place of the reader's
// steps: a marker or a run last, the rows ending mid-step.
TEST(Pcx, ShortFilesAgreeWithAPlainReadingOfTheCodes) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        const int rows = 1 + static_cast<int>(seed % 2);
        bytes codes = mixed_codes(seed, 200 + seed % 300, static_cast<int>(seed % 7));
        if (seed % 3 == 0) codes.push_back(static_cast<std::uint8_t>(0xC1 + seed % 40));
        bool complete = false;
        const bytes expected = plain_reading(codes, static_cast<std::uint32_t>(rows), complete);
        untouched_outputs out;
        pcx_probe probe;
        const format_result result = decode_pcx(page_wide_pcx(codes, rows), out.picture.data(), out.palette, probe);
        ASSERT_EQ(result, complete ? format_result::loaded : format_result::read_failed);
        if (complete) {
            ASSERT_EQ(out.picture, expected);
        }
    }
}

}  // namespace
