// The file-level readers and writers: classification, palette files, safe
// saving, and failures that leave the caller's picture and palette alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "files/formats/bmp_format.h"
#include "files/formats/palette_file.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "files/formats/picture_type.h"
#include "files/formats/png_pictures.h"
#include "format_test_support.h"
#include "platform/platform.h"
#include "platform/posix/write_budget.h"

namespace {

using FormatFiles = ScratchDirectory;

// The length comes from strlen, so the closing zero is left out and a signature with a zero byte
// inside cannot be written this way.
bytes text(const char* chars) { return bytes(chars, chars + std::strlen(chars)); }

// The PNG signature and an IHDR chunk of 320x200 with its CRC, changed at
// one byte (at n, to v) or cut to its first cut bytes.
bytes png_header(std::size_t n = 0, std::uint8_t v = 0, std::size_t cut = png_header_bytes) {
    // The chunk's length 13 stands at offset 8 and its type at 12. Numbers are stored high byte
    // first: 1, 64 is 256 + 64 = 320.
    bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
               0, 0, 1, 64, 0, 0, 0, 200, 8, 3, 0, 0, 0};
    // The CRC covers the four type bytes and the 13 data bytes, not the length, so it starts at
    // offset 12 and runs for 17.
    const std::uint32_t crc = png_crc(b.data() + 12, 17);
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(crc >> shift));
    // The change comes after the CRC is computed, so altering a covered byte makes the CRC wrong.
    // An n of 0 means no change, which is why byte 0 cannot be altered.
    if (n != 0) b[n] = v;
    b.resize(cut);
    return b;
}

TEST(PictureType, FirstBytesDecideInOrder) {
    struct Case { bytes first; picture_type expected; };
    // Several signatures overlap, so the order counts: BMP98 with a small n is a bit file, while
    // with a capital N only the BM is left and it is a bmp. A pcx needs nothing but its first
    // byte, even when BM follows. Whatever matches nothing, an empty file included, is raw; there
    // is no answer for unknown.
    const Case cases[] = {
        {text("KRL3_NON"), picture_type::kr3},
        {text("KRL3_NO"), picture_type::raw},
        {text("K38_99xx"), picture_type::k38},
        {bytes{'K', '3', '8', '.', '9', '9', 'a', 0x01}, picture_type::k38},
        {bytes{'K', '3', '8', '.', '9', '9', 'a', 0x02}, picture_type::raw},
        {text("BMP98n"), picture_type::bit},
        {text("BMP98N"), picture_type::bmp},
        {text("BM"), picture_type::bmp},
        {bytes{0x0A}, picture_type::pcx},
        {bytes{0x0A, 'B', 'M'}, picture_type::pcx},
        {png_header(), picture_type::png},
        {png_header(0, 0, png_header_bytes - 1), picture_type::raw},   // the CRC cut
        {png_header(0, 0, 8), picture_type::raw},                     // the signature alone
        {png_header(11, 12), picture_type::raw},                      // IHDR of length 12
        {png_header(15, 'X'), picture_type::raw},                     // not IHDR
        {png_header(20, 1), picture_type::raw},                       // a wrong CRC
        {png_header(32, 0), picture_type::raw},
        {png_header(7, 0), picture_type::raw},                        // no signature
        {text("GIF89a"), picture_type::gif},
        {text("GIF87a"), picture_type::gif},
        {text("GIF88a"), picture_type::raw},
        {text("GIF89"), picture_type::raw},
        {text("hello"), picture_type::raw},
        {bytes{}, picture_type::raw},
    };
    for (const Case& c : cases) EXPECT_EQ(detect_picture_type_bytes(c.first), c.expected);
}

TEST_F(FormatFiles, DetectOpensTheFile) {
    put_file("pic.pcx", text("KRL3_NON and more"));
    put_file("short", bytes{0x0A});
    // The name says pcx and the content says kr3: the content decides.
    EXPECT_EQ(detect_picture_type("pic.pcx"), picture_type::kr3);
    // The file was written in small letters, so the lookup has to ignore letter case.
    EXPECT_EQ(detect_picture_type("PIC.PCX"), picture_type::kr3);
    EXPECT_EQ(detect_picture_type("short"), picture_type::pcx);
    EXPECT_EQ(detect_picture_type("missing.k38"), picture_type::cannot_open);
    EXPECT_EQ(file_status(), 0);   // the failed open leaves no stale status
}

TEST_F(FormatFiles, PaletteFiles) {
    ASSERT_EQ(write_palette_file("mypal.pal", test_palette()), format_result::created);
    // The file is the bare palette, with no header around it.
    EXPECT_EQ(file_bytes("mypal.pal"), palette_bytes(test_palette()));
    palette_table palette{};
    EXPECT_EQ(read_palette_file("mypal.pal", palette), format_result::loaded);
    EXPECT_EQ(palette, test_palette());

    // 0xC1 is 193, whose low six bits are 1. The high bits are masked off; dividing by four as for
    // a bmp would give 48.
    bytes wide(800, 0xC1);   // components cut to 6 bits; bytes after 768 ignored
    put_file("wide.pal", wide);
    EXPECT_EQ(read_palette_file("wide.pal", palette), format_result::loaded);
    palette_table ones;
    ones.fill(1);
    EXPECT_EQ(palette, ones);

    // One byte short of 768 is a failure, and the components read so far must not reach the
    // caller's palette.
    put_file("short.pal", bytes(767, 5));
    untouched_outputs out;
    EXPECT_EQ(read_palette_file("short.pal", out.palette), format_result::read_failed);
    EXPECT_EQ(read_palette_file("none.pal", out.palette), format_result::cannot_open);
    EXPECT_TRUE(out.unchanged());
}

TEST_F(FormatFiles, EveryWriterRoundTripsThroughItsFile) {
    const bytes picture = noise_picture(9, 256, 3);
    const palette_table palette = test_palette(5);
    // All four files stay side by side in the scratch directory, so the loop below can read each
    // back by name and type.
    ASSERT_EQ(write_raw("a.raw", picture.data(), palette), format_result::created);
    ASSERT_EQ(write_kr3("a.kr3", picture.data(), palette), format_result::created);
    ASSERT_EQ(write_k38("a.k38", picture.data(), palette), format_result::created);
    ASSERT_EQ(write_pcx("a.pcx", picture.data(), palette), format_result::created);
    EXPECT_EQ(file_bytes("a.k38"), encode_k38(picture.data(), palette));
    EXPECT_EQ(file_bytes("a.pcx"), encode_pcx(picture.data(), palette));

    struct Case { const char* name; picture_type type; };
    for (const Case& c : {Case{"a.raw", picture_type::raw}, Case{"a.kr3", picture_type::kr3},
                          Case{"a.k38", picture_type::k38}, Case{"a.pcx", picture_type::pcx}}) {
        SCOPED_TRACE(c.name);
        chmod(c.name, 0444);   // read-only files open for reading
        // For a.raw this rests on its first bytes matching no signature, since raw is only the
        // fallback. Keep that in mind when changing the picture or palette used here.
        EXPECT_EQ(detect_picture_type(c.name), c.type);
        untouched_outputs out;
        pcx_probe probe;
        format_result result = c.type == picture_type::raw   ? read_raw(c.name, out.picture.data(), out.palette)
                               : c.type == picture_type::kr3 ? read_kr3(c.name, out.picture.data(), out.palette)
                               : c.type == picture_type::k38 ? read_k38(c.name, out.picture.data(), out.palette)
                                                             : read_pcx(c.name, out.picture.data(), out.palette, probe);
        ASSERT_EQ(result, format_result::loaded);
        EXPECT_EQ(out.picture, picture);
        EXPECT_EQ(out.palette, palette);
    }
}

TEST_F(FormatFiles, FileLevelReadersOfBitAndBmp) {
    // After the header come three bytes, but the picture takes just two. The 9 is then the whole
    // palette, far short of 768, so the first read fails.
    bytes bit = {'B', 'M', 'P', '9', '8', 'n', 0, 0, 1, 0, 1, 0, 2, 0, 1, 0, 7, 8, 9};
    put_file("clip.bit", bit);
    untouched_outputs out;
    clipboard_extent extent;
    EXPECT_EQ(read_bit("clip.bit", out.picture.data(), out.palette, extent), format_result::read_failed);
    EXPECT_TRUE(out.unchanged());
    // The palette is now the 9 and 767 of the ones added, which leaves one byte over at the end.
    // The file still loads, so surplus bytes do no harm.
    bit.insert(bit.end(), 768, 1);
    put_file("clip.bit", bit);
    ASSERT_EQ(read_bit("clip.bit", out.picture.data(), out.palette, extent), format_result::loaded);
    EXPECT_EQ(extent.width, 2);
    EXPECT_EQ(extent.last_row, 0);
    EXPECT_EQ(out.picture[0], 7);   // x1..x2 is 2 columns: 7, 8; 9 starts the palette
    EXPECT_EQ(out.picture[1], 8);

    bytes picture = noise_picture(2);
    put_file("pic.bmp", encode_bmp(picture.data(), 320, 200, test_palette()));
    bmp_probe probe;
    // The same probe is filled by a separate call first and again by the read, so neither depends
    // on the other having run.
    ASSERT_EQ(probe_bmp("pic.bmp", probe), format_result::loaded);
    EXPECT_TRUE(probe.header_fields);
    ASSERT_EQ(read_bmp("pic.bmp", out.picture.data(), out.palette, probe), format_result::loaded);
    EXPECT_EQ(out.picture, picture);
    EXPECT_EQ(probe_bmp("none.bmp", probe), format_result::cannot_open);
}

TEST_F(FormatFiles, MissingFilesGiveCannotOpenAndChangeNothing) {
    untouched_outputs out;
    clipboard_extent extent;
    pcx_probe pcx;
    bmp_probe bmp;
    // One set of outputs serves all the readers, and a single check after the last covers them
    // together.
    EXPECT_EQ(read_raw("x", out.picture.data(), out.palette), format_result::cannot_open);
    EXPECT_EQ(read_kr3("x", out.picture.data(), out.palette), format_result::cannot_open);
    EXPECT_EQ(read_k38("x", out.picture.data(), out.palette), format_result::cannot_open);
    EXPECT_EQ(read_bit("x", out.picture.data(), out.palette, extent), format_result::cannot_open);
    EXPECT_EQ(probe_pcx("x", pcx), format_result::cannot_open);
    EXPECT_EQ(read_pcx("x", out.picture.data(), out.palette, pcx), format_result::cannot_open);
    EXPECT_EQ(read_bmp("x", out.picture.data(), out.palette, bmp), format_result::cannot_open);
    EXPECT_TRUE(out.unchanged());
    // The file status is shared state, so a failed open must not leave an error for the next
    // operation to find.
    EXPECT_EQ(file_status(), 0);
}

TEST_F(FormatFiles, WritersReportFailuresAndNeverDamageTheOldFile) {
    const bytes picture = noise_picture(3);
    const bytes old = text("the old picture");
    enum { raw, kr3, k38, pcx, pal };
    // Gives the five writers one shape, so that the loop can put each through the same failures.
    // The palette writer is the default branch and does not use the picture.
    auto write = [&picture](int format, const char* name) {
        switch (format) {
        case raw: return write_raw(name, picture.data(), test_palette());
        case kr3: return write_kr3(name, picture.data(), test_palette());
        case k38: return write_k38(name, picture.data(), test_palette());
        case pcx: return write_pcx(name, picture.data(), test_palette());
        default: return write_palette_file(name, test_palette());
        }
    };
    for (int format : {raw, kr3, k38, pcx, pal}) {
        SCOPED_TRACE(format);
        // The last step of each round replaces this file with a good picture, so the old content
        // has to be put back for the next format.
        put_file("pic", old);
        // 500 bytes are fewer than even the smallest of these files, the 768-byte palette, so
        // every format runs out during the write.
        set_write_budget(500);   // a disk that fills up during the write
        EXPECT_EQ(write(format, "pic"), format_result::write_failed);
        EXPECT_EQ(write(format, "new"), format_result::write_failed);
        set_write_budget(-1);
        // The failed write must leave the old content whole under its name, and must not leave a
        // partial file under the new one.
        EXPECT_EQ(file_bytes("pic"), old);
        EXPECT_FALSE(std::filesystem::exists("new"));

        // On POSIX, renaming over a file asks for permission on the directory and not on the file.
        // A writer that saves by replacing must therefore respect the read-only mode itself.
        chmod("pic", 0444);
        EXPECT_EQ(write(format, "pic"), format_result::cannot_create);
        EXPECT_EQ(file_bytes("pic"), old);
        chmod("pic", 0644);
        EXPECT_EQ(write(format, "nowhere/pic"), format_result::cannot_create);
        // The success comes last, after the failures, and shows that none of them left anything
        // behind that blocks a later save or a stale file status.
        EXPECT_EQ(write(format, "pic"), format_result::created);
        EXPECT_EQ(file_status(), 0);
    }
    std::size_t files = 0;
    // Each entry other than ./pic adds one. The paths compare equal because iterating "." yields
    // names that begin with "./".
    for (const auto& e : std::filesystem::directory_iterator(".")) files += e.path() != "./pic";
    EXPECT_EQ(files, 0u);   // no temporary file left anywhere
}

}  // namespace
