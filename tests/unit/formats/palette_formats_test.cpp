// The palette files of other tools: files as those tools write them, every
// format round trip giving back the 256 entries exactly, and refusals.
#include "files/formats/palette_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"

namespace {

bytes text(const std::string& chars) { return bytes(chars.begin(), chars.end()); }

// Entries 0..count-1 from 8-bit (r, g, b) components, divided by 4; the rest black.
palette_table expected_palette(std::initializer_list<std::array<int, 3>> colours) {
    // Starts at zero, which makes the entries past the given colours black. The shift drops the
    // two low bits, so 255 becomes 63, 34 becomes 8 and 3 becomes 0.
    palette_table palette{};
    int k = 0;
    for (const auto& c : colours) {
        for (int i = 0; i < 3; ++i) palette[3 * k + i] = static_cast<std::uint8_t>(c[i] >> 2);
        ++k;
    }
    return palette;
}

// The round trip below runs over this list, so a new format is tested there once it is added here.
constexpr palette_format every_format[] = {palette_format::own, palette_format::gpl, palette_format::jasc,
                                           palette_format::act, palette_format::hex};

TEST(PaletteFormats, EveryFormatGivesBackTheWholePalette) {
    // Every 6-bit value in every component of some entry.
    palette_table palette;
    // The i / 64 term shifts each block of 64 bytes by one more. Without it the table would repeat
    // every 64 bytes, and entries moved by a whole block could pass unnoticed.
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>((i * 29 + i / 64) % 64);
    for (palette_format format : every_format) {
        palette_table back{};
        std::string why;
        // Formats with 8-bit components must widen 6-bit values so that dropping two bits restores
        // them: 32 goes out as 130, and 130 >> 2 is 32 again.
        ASSERT_TRUE(decode_palette(format, encode_palette(format, palette), back, why)) << why;
        EXPECT_EQ(back, palette) << static_cast<int>(format);
    }
}

TEST(PaletteFormats, WrittenAsTheOtherToolsWriteThem) {
    palette_table palette{};
    palette[0] = 63, palette[1] = 0, palette[2] = 32;   // (255, 0, 130) on the way out
    palette[3] = 1, palette[4] = 2, palette[5] = 3;     // (4, 8, 12)
    // Copies the first 200 characters while the temporary file bytes still exist. The 256 colour
    // lines make the file longer than that.
    const std::string gpl(reinterpret_cast<const char*>(encode_palette(palette_format::gpl, palette).data()), 200);
    EXPECT_TRUE(gpl.starts_with("GIMP Palette\nName: kurel\nColumns: 16\n#\n255   0 130\tIndex 0\n  4   8  12\tIndex 1\n"))
        << gpl;
    const bytes jasc = encode_palette(palette_format::jasc, palette);
    // Just the start is compared: three header lines, the two colours set above and the first
    // black one, each line ending in CR LF.
    const bytes jasc_start = text("JASC-PAL\r\n0100\r\n256\r\n255 0 130\r\n4 8 12\r\n0 0 0\r\n");
    EXPECT_EQ(bytes(jasc.begin(), jasc.begin() + std::ptrdiff_t(jasc_start.size())), jasc_start);
    const bytes act = encode_palette(palette_format::act, palette);
    // Written without the count that may follow the colours, so the size is exactly 256 * 3. The
    // first 7 bytes checked are two entries and the start of a black third.
    ASSERT_EQ(act.size(), 768u);
    EXPECT_EQ(bytes(act.begin(), act.begin() + 7), (bytes{255, 0, 130, 4, 8, 12, 0}));
    const bytes hex = encode_palette(palette_format::hex, palette);
    // Six digits and one line feed for each of the 256 entries.
    EXPECT_EQ(hex.size(), 256u * 7);
    EXPECT_EQ(bytes(hex.begin(), hex.begin() + 21), text("ff0082\n04080c\n000000\n"));
    // The program's own file holds the 6-bit values as they are, with no widening.
    EXPECT_EQ(encode_palette(palette_format::own, palette), palette_bytes(palette));
}

// A file that must be accepted, with the full table it gives in 6-bit components; what names the
// case in a failure message.
struct ReadCase {
    const char* what;
    palette_format format;
    bytes file;
    palette_table expected;
};

// Makes the 772-byte form: 768 colour bytes, the count with its high byte first, then two bytes of
// FF. A count of 2 is stored as 00 02 and 257 as 01 01. The filler EE would read as 59, so a
// decoder that ran past the count would not leave those entries black. The colours given must fit
// in 768 bytes.
bytes act_with_count(int count, std::initializer_list<std::uint8_t> first) {
    bytes file(772, 0);
    std::copy(first.begin(), first.end(), file.begin());
    for (std::size_t i = first.size(); i < 768; ++i) file[i] = 0xEE;   // past the count: not read
    file[768] = static_cast<std::uint8_t>(count >> 8);
    file[769] = static_cast<std::uint8_t>(count & 0xFF);
    file[770] = 0xFF, file[771] = 0xFF;
    return file;
}

TEST(PaletteFormats, FilesOfOtherToolsAreRead) {
    bytes full_act(768);
    // The values wrap at 256, so i = 86 gives 258 - 256 = 2. The expected table repeats the wrap
    // before dropping two bits, giving 0 there.
    for (int i = 0; i < 768; ++i) full_act[i] = static_cast<std::uint8_t>(i * 3);
    palette_table full_expected;
    for (int i = 0; i < 768; ++i) full_expected[i] = static_cast<std::uint8_t>((i * 3 % 256) >> 2);
    // Besides plain files, the cases fix what a reader must put up with: blank lines, comments,
    // missing name lines, either line end, an alpha column that is dropped, and JASC lines past
    // the count that are ignored. Hex colours may have a leading #, spaces around them and letters
    // of either case. An empty hex list is valid and gives a black palette.
    const ReadCase cases[] = {
        {"GIMP's documented layout: name, columns, comments, names", palette_format::gpl,
         text("GIMP Palette\nName: Pastels\nColumns: 4\n# made by hand\n#\n255 255 255\tWhite\n  0   0   0\tBlack\n"
              "\n 12  34 200  sky blue, long name\n"),
         expected_palette({{255, 255, 255}, {0, 0, 0}, {12, 34, 200}})},
        {"GIMP with Windows line ends and no name lines", palette_format::gpl,
         text("GIMP Palette\r\n1 2 3\r\n252 253 254 Untitled\r\n"), expected_palette({{1, 2, 3}, {252, 253, 254}})},
        {"GIMP with an alpha column", palette_format::gpl,
         text("GIMP Palette\nChannels: RGBA\n10 20 30 255 Opaque\n"), expected_palette({{10, 20, 30}})},
        {"JASC-PAL as Paint Shop Pro writes it", palette_format::jasc,
         text("JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n0 128 0\r\n0 0 255\r\n"),
         expected_palette({{255, 0, 0}, {0, 128, 0}, {0, 0, 255}})},
        {"JASC-PAL with Unix line ends and lines past the count", palette_format::jasc,
         text("JASC-PAL\n0100\n2\n8 16 24\n32 40 48\n99 99 99\n"), expected_palette({{8, 16, 24}, {32, 40, 48}})},
        {"Adobe colour table of 768 bytes", palette_format::act, full_act, full_expected},
        {"Adobe colour table with a count", palette_format::act, act_with_count(2, {200, 100, 50, 4, 5, 6}),
         expected_palette({{200, 100, 50}, {4, 5, 6}})},
        {"a hex list made by hand", palette_format::hex, text("FF8800\n#00ff7f\n\n  123abc  \r\n"),
         expected_palette({{255, 136, 0}, {0, 255, 127}, {0x12, 0x3a, 0xbc}})},
        {"an empty hex list", palette_format::hex, text(""), palette_table{}},
        {"the program's own palette file, components cut to 6 bits", palette_format::own, bytes(768, 0x7F),
         [] {
             // 7F is cut to its low six bits, 3F, because this format already holds 6-bit values;
             // shifting it like an 8-bit component would give 1F.
             palette_table p;
             p.fill(0x3F);
             return p;
         }()},
    };
    for (const ReadCase& c : cases) {
        // Starting from a palette that is not black shows that a short file also clears the
        // entries it does not name.
        palette_table palette = test_palette(5);
        std::string why;
        EXPECT_TRUE(decode_palette(c.format, c.file, palette, why)) << c.what << ": " << why;
        EXPECT_EQ(palette, c.expected) << c.what;
    }
}

// A file that must be refused; why is the exact message, so a change of wording in the decoder has
// to be made here too.
struct RefusedCase {
    const char* what;
    palette_format format;
    bytes file;
    const char* why;
};

std::string lines(int n, const char* line) {
    std::string out;
    for (int k = 0; k < n; ++k) out += line;
    return out;
}

TEST(PaletteFormats, RefusedWithTheReasonAndThePaletteUnchanged) {
    const RefusedCase cases[] = {
        {"GIMP of 257 colours", palette_format::gpl, text("GIMP Palette\n" + lines(257, "1 2 3\n")),
         "more than 256 colours"},
        {"JASC of 257 colours", palette_format::jasc, text("JASC-PAL\n0100\n257\n" + lines(257, "1 2 3\n")),
         "more than 256 colours"},
        {"hex list of 257 colours", palette_format::hex, text(lines(257, "aabbcc\n")), "more than 256 colours"},
        {"colour table counting 257", palette_format::act, act_with_count(257, {}), "more than 256 colours"},
        {"GIMP without its header", palette_format::gpl, text("1 2 3\n"), "not a GIMP palette"},
        {"GIMP component above 255", palette_format::gpl, text("GIMP Palette\n1 256 3\n"),
         "line 2 is not a colour"},
        {"GIMP line of two numbers", palette_format::gpl, text("GIMP Palette\n1 2\n"), "line 2 is not a colour"},
        {"JASC that lists fewer colours than it says", palette_format::jasc, text("JASC-PAL\n0100\n3\n1 2 3\n"),
         "3 colours named, 1 given"},
        {"JASC with no count", palette_format::jasc, text("JASC-PAL\n0100\nmany\n"),
         "line 3 is not a number of colours"},
        {"hex of five digits", palette_format::hex, text("aabbcc\nabcde\n"), "line 2 is not RRGGBB"},
        {"hex with a letter past f", palette_format::hex, text("aabbcg\n"), "line 1 is not RRGGBB"},
        {"colour table of 700 bytes", palette_format::act, bytes(700), "not a colour table of 768 or 772 bytes"},
        {"palette file shorter than 768 bytes", palette_format::own, bytes(767), "a palette file shorter than 768 bytes"},
    };
    for (const RefusedCase& c : cases) {
        // The decoder may find the fault after several good lines, as in the hex file whose second
        // line is bad, yet none of those colours may reach the palette.
        palette_table palette = test_palette(5);
        std::string why;
        EXPECT_FALSE(decode_palette(c.format, c.file, palette, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_EQ(palette, test_palette(5)) << c.what;
    }
}

TEST(PaletteFormats, InputsToldByHeaderThenByName) {
    struct Case {
        const char* name;
        bytes file;
        bool palette;
        palette_format format;
    };
    // A known header decides whatever the name is, even for "-" or .txt, and tells a JASC .pal
    // from the program's own. Without one, the extension counts in either case, together with the
    // size: .pal may be 800 bytes but not 64768, .act must be 768 or 772. A directory called hex
    // is not an extension, and 768 bytes under .raw are not taken for a palette.
    const Case cases[] = {
        {"x.txt", text("GIMP Palette\n"), true, palette_format::gpl},
        {"-", text("JASC-PAL\r\n"), true, palette_format::jasc},
        {"x.pal", text("JASC-PAL\r\n0100\r\n0\r\n"), true, palette_format::jasc},
        {"x.pal", bytes(768), true, palette_format::own},
        {"X.PAL", bytes(800), true, palette_format::own},
        {"x.pal", bytes(64768), false, palette_format::own},   // a RAW picture of that name
        {"x.ACT", bytes(768), true, palette_format::act},
        {"x.act", bytes(772), true, palette_format::act},
        {"x.act", bytes(770), false, palette_format::own},
        {"x.hex", text("\nffffff\n"), true, palette_format::hex},
        {"hex/x", text("ffffff\n"), false, palette_format::own},
        {"x.raw", bytes(768), false, palette_format::own},
    };
    for (const Case& c : cases) {
        palette_format format = palette_format::own;
        EXPECT_EQ(palette_format_of(c.name, c.file, format), c.palette) << c.name << " " << c.file.size();
        // The format is checked just for inputs recognised as palettes; in the other rows its
        // value is a filler.
        if (c.palette) {
            EXPECT_EQ(format, c.format) << c.name;
        }
    }
}

}  // namespace
