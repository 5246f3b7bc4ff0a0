// The save, open and palette commands, run through their pickers: the files
// they write, the pictures and palettes they load, the notices and questions
// they show (each compared with the same box drawn by the real code over the
// same background), and everything left as it was after a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dialog_machine.h"
#include "dialogs/modal_boxes.h"
#include "files/file_commands.h"
#include "files/formats/bmp_format.h"
#include "files/formats/palette_file.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "panel/boxes.h"
#include "platform/posix/write_budget.h"
#include "services/mouse.h"
#include "tools/clipboard.h"
#include "vdu/text.h"

namespace {

byte_vector pattern_picture(int seed) {
    byte_vector picture(page_bytes);
    std::uint32_t state = static_cast<std::uint32_t>(seed) * 2654435761u + 7;
    for (int p = 0; p < page_bytes; ++p) {
        if (p % 9 == 0) state = state * 1664525u + 1013904223u;
        picture[p] = static_cast<std::uint8_t>(state >> 24);
    }
    return picture;
}

palette_table pattern_palette(int shift) {
    palette_table palette;
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>((i * 5 + shift) % 64);
    return palette;
}

byte_vector page_of(const std::uint8_t* page) { return byte_vector(page, page + page_bytes); }
byte_vector dac_now() { return byte_vector(headless_dac(), headless_dac() + 768); }
byte_vector bytes_of(const palette_table& palette) { return byte_vector(palette.begin(), palette.end()); }

// A BIT file of the rectangle (x1, y1)-(x2, y2) of picture.
byte_vector bit_file(const byte_vector& picture, int x1, int y1, int x2, int y2, const palette_table& palette) {
    byte_vector file = {'B', 'M', 'P', '9', '8', 'n', 0, 0};
    for (int v : {x1, y1, x2, y2}) {
        file.push_back(static_cast<std::uint8_t>(v & 0xFF));
        file.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) file.push_back(picture[x + page_width * y]);
    file.insert(file.end(), palette.begin(), palette.end());
    return file;
}

byte_vector cut(byte_vector bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// After the command's inputs: the notice (or question) is up for a while,
// its screen is shot, then Enter answers it.
const std::string then_notice = "\nwait 60\nshot notice.raw\nkey enter\n";
const std::string then_question_cancelled = "\nwait 60\nshot notice.raw\nkey esc\n";

// Empties the proposed "mypal.pal" of the save-palette prompt.
const std::string erase_proposal = "key 8\nkey 8\nkey 8\nkey 8\nkey 8\nkey 8\nkey 8\nkey 8\nkey 8\n";

enum class box { message, question };

class Commands : public DialogMachine {
protected:
    void SetUp() override {
        DialogMachine::SetUp();
        picture = pattern_picture(1);
        clip = pattern_picture(2);
        std::copy(picture.begin(), picture.end(), canvas_page);
        std::copy(clip.begin(), clip.end(), clipboard_page);
        clipboard_width = 17;
        clipboard_last_row = 9;
        // The last frame without cursor: the panel and all, here a pattern.
        scene = pattern_picture(8);
        std::copy(scene.begin(), scene.end(), stage_page);
        set_write_budget(-1);
    }
    void TearDown() override {
        set_write_budget(-1);
        DialogMachine::TearDown();
    }

    // The screen shot while the last notice (or question) was up, against
    // the same box drawn by the real code over that very screen: the box
    // covers whatever lay under it, so the two are equal exactly when the
    // texts are. With a background, the box is drawn over it instead, so
    // what showed behind the box is checked too.
    void expect_shown(const std::string& text, box kind = box::message, const byte_vector& background = {}) {
        byte_vector shown = file_bytes("notice.raw");
        ASSERT_EQ(shown.size(), 64768u) << "no notice was shot for: " << text;
        byte_vector kept = page_of(stage_page);
        if (background.empty()) {
            std::copy(shown.begin(), shown.begin() + page_bytes, stage_page);
        } else {
            std::copy(background.begin(), background.end(), stage_page);
        }
        script("wait 1\nshot reference.raw\nkey esc");
        if (kind == box::message) {
            message_box(short_text(text));
        } else {
            confirm_box(short_text(text));
        }
        std::copy(kept.begin(), kept.end(), stage_page);
        EXPECT_TRUE(shown == file_bytes("reference.raw"))
            << "the notice is not: " << text << (background.empty() ? "" : ", over its background");
        std::filesystem::remove("notice.raw");
        std::filesystem::remove("reference.raw");
    }

    // Picture, clipboard and palette as they were at the start.
    void expect_unchanged() {
        EXPECT_TRUE(page_of(canvas_page) == picture) << "canvas changed";
        EXPECT_TRUE(page_of(clipboard_page) == clip) << "clipboard changed";
        EXPECT_EQ(clipboard_width, 17);
        EXPECT_EQ(clipboard_last_row, 9);
        EXPECT_TRUE(bytes_of(current_palette) == bytes_of(builtin_palette(1))) << "palette changed";
        EXPECT_TRUE(dac_now() == bytes_of(builtin_palette(1))) << "DAC changed";
    }

    byte_vector picture, clip, scene;
};

// What read_pcx shows behind its questions and notices: the screen it found
// with the please-wait box drawn over it.
byte_vector with_please_wait_box(const byte_vector& screen) {
    std::copy(screen.begin(), screen.end(), frame_page);
    draw_caption_box({50, 65, 270, 115}, "please wait", ui_light_gray);
    return page_of(frame_page);
}

// ---------------------------------------------------------------- save

TEST_F(Commands, SaveWritesTheFormatPickedWithKeys) {
    // The DAC differs from current_palette: RAW and KR3 save the DAC.
    palette_table dac = builtin_palette(1);
    current_palette = pattern_palette(3);
    struct save_case {
        int steps;   // Down presses in the drop-down list
        const char* file;
        const char* notice;
        bool dac_read_back;
    };
    const save_case cases[] = {
        {0, "pic.K38", "done", false},
        {1, "pic.KR3", "kurel3 file [pic.KR3] created", true},
        {2, "pic.PCX", "pcx file [pic.PCX] created", false},
        {3, "pic.RAW", "RAW file [pic.RAW] created", true},
    };
    for (const auto& c : cases) {
        current_palette = pattern_palette(3);
        std::copy(scene.begin(), scene.end(), stage_page);
        std::string keys = "type pic\nwait 8\nmouse 150 151\npress left\nwait 2\nrelease\nwait 2\n";
        for (int i = 0; i < c.steps; ++i) keys += "key down\n";
        script(keys + "key enter\nwait 4\nkey enter" + then_notice);
        save_picture();
        const std::string code = std::string(c.file).substr(4);
        // The PCX writer leaves copies of the picture in frame_page and
        // stage_page: its notice shows over the picture alone.
        expect_shown(c.notice, box::message, code == "PCX" ? picture : scene);
        const palette_table& saved = c.dac_read_back ? dac : pattern_palette(3);
        byte_vector expected = code == "K38"   ? encode_k38(picture.data(), saved)
                               : code == "KR3" ? encode_kr3(picture.data(), saved)
                               : code == "PCX" ? encode_pcx(picture.data(), saved)
                                               : encode_raw(picture.data(), saved);
        EXPECT_TRUE(file_bytes(c.file) == expected) << c.file;
        EXPECT_TRUE(bytes_of(current_palette) == bytes_of(saved)) << c.file;
        EXPECT_TRUE(page_of(canvas_page) == picture) << "saving changed the picture";
    }
}

TEST_F(Commands, SaveNamesAndRefusals) {
    touch("ro.K38", {1, 2, 3});
    chmod("ro.K38", 0444);
    touch("keep.BIT", {4, 5, 6});
    std::filesystem::create_directory("sub");
    struct refusal_case {
        std::string script;
        const char* notice;
        const char* file;   // written as K38, or nullptr
    };
    const refusal_case cases[] = {
        {"key esc", "save cancelled.", nullptr},
        {"type my\nkey enter", "done", "my.K38"},
        {"type pic.pcx\nkey enter", "done", "pic.pcx"},   // the format list decides, not the extension
        {"type ro.K38\nkey enter", "error creating [ro.K38]", nullptr},
        {"type *.zz\nkey enter", "error creating [*.zz]", nullptr},     // no file called "*.zz"
        {"type nodir/x.K38\nkey enter", "error creating [nodir/x.K38]", nullptr},
        {"type sub/\nkey enter", "error creating [sub/.K38]", nullptr},   // no hidden file
        {"type sub\\.x\nkey enter", "error creating [sub\\.x]", nullptr},
        // BIT: nothing is written, an existing file is left alone.
        {"type keep\nwait 6\nmouse 255 151\npress left\nwait 2\nrelease\nwait 2\ntype pppp\nkey enter\nwait 3\nkey enter",
         "format not supported yet.", nullptr},
    };
    for (const auto& c : cases) {
        script(c.script + then_notice);
        save_picture();
        expect_shown(c.notice);
        if (c.file != nullptr) {
            EXPECT_TRUE(file_bytes(c.file) == encode_k38(picture.data(), current_palette)) << c.file;
        }
    }
    EXPECT_TRUE(file_bytes("ro.K38") == (byte_vector{1, 2, 3}));
    EXPECT_TRUE(file_bytes("keep.BIT") == (byte_vector{4, 5, 6}));
    EXPECT_FALSE(std::filesystem::exists("*.zz"));
    EXPECT_FALSE(std::filesystem::exists("keep.K38"));
    EXPECT_TRUE(std::filesystem::is_empty("sub"));
}

TEST_F(Commands, EveryFormatReportsAFileItCannotCreate) {
    // current_palette differs from the DAC: RAW and KR3 read the DAC back
    // only once the file is created, so a refused save leaves it alone.
    touch("ro.k38", {1});
    touch("ro.kr3", {2});
    touch("ro.pcx", {3});
    touch("ro.raw", {4});
    for (const char* name : {"ro.k38", "ro.kr3", "ro.pcx", "ro.raw"}) chmod(name, 0444);
    const char* const extensions[] = {"k38", "kr3", "pcx", "raw"};
    for (int steps = 0; steps < 4; ++steps) {
        for (const std::string& name : {std::string("nodir/x.") + extensions[steps], std::string("*.") + extensions[steps],
                                        std::string("ro.") + extensions[steps]}) {
            current_palette = pattern_palette(3);
            std::copy(scene.begin(), scene.end(), stage_page);
            std::string keys = "mouse 150 151\npress left\nwait 2\nrelease\nwait 2\n";
            for (int i = 0; i < steps; ++i) keys += "key down\n";
            script(keys + "key enter\nwait 4\ntype " + name + "\nkey enter" + then_notice);
            save_picture();
            expect_shown("error creating [" + name + "]", box::message, steps == 2 ? picture : scene);
            EXPECT_TRUE(bytes_of(current_palette) == bytes_of(pattern_palette(3))) << name;
        }
    }
    EXPECT_TRUE(file_bytes("ro.k38") == byte_vector{1});
    EXPECT_TRUE(file_bytes("ro.kr3") == byte_vector{2});
    EXPECT_TRUE(file_bytes("ro.pcx") == byte_vector{3});
    EXPECT_TRUE(file_bytes("ro.raw") == byte_vector{4});
    EXPECT_FALSE(std::filesystem::exists("nodir"));
}

TEST_F(Commands, ANameWithoutADotIsK38WhateverTheFormat) {
    // Choose KR3 (noname.KR3), then type "a": the file is a.K38, written as KR3.
    script("mouse 150 151\npress left\nwait 2\nrelease\nwait 2\nkey down\nkey enter\nwait 4\ntype a\nkey enter" +
           then_notice);
    save_picture();
    expect_shown("kurel3 file [a.K38] created");
    EXPECT_TRUE(file_bytes("a.K38") == encode_kr3(picture.data(), current_palette));
}

TEST_F(Commands, AFailedSaveKeepsTheFileItReplaces) {
    const byte_vector old_file = encode_raw(clip.data(), pattern_palette(5));
    struct full_case {
        int steps;
        const char* name;
        const char* notice;
    };
    const full_case cases[] = {
        {0, "old.k38", "error writing to file"},
        {1, "old.kr3", "error writing to file"},
        {2, "old.pcx", "error writing to file"},   // typed in lower case: "P" is Down in the picker
        {3, "old.raw", "error writing to file"},
    };
    for (const auto& c : cases) {
        touch(c.name, old_file);
        current_palette = pattern_palette(3);
        set_write_budget(1000);
        std::string keys = "mouse 150 151\npress left\nwait 2\nrelease\nwait 2\n";
        for (int i = 0; i < c.steps; ++i) keys += "key down\n";
        script(keys + "key enter\nwait 4\ntype " + c.name + "\nkey enter" + then_notice);
        save_picture();
        expect_shown(c.notice);
        EXPECT_TRUE(file_bytes(c.name) == old_file) << c.name;
        // RAW and KR3 had read the DAC back before their write failed.
        const bool dac_read_back = c.steps == 1 || c.steps == 3;
        EXPECT_TRUE(bytes_of(current_palette) == bytes_of(dac_read_back ? builtin_palette(1) : pattern_palette(3)))
            << c.name;
        set_write_budget(-1);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 4u) << "no partial or temporary file is left";
}

// ---------------------------------------------------------------- open

TEST_F(Commands, OpenLoadsEveryKindByItsFirstBytes) {
    const byte_vector new_picture = pattern_picture(3);
    const palette_table palette = pattern_palette(9);
    struct open_case {
        const char* name;
        byte_vector file;
        const char* notice;
    };
    const open_case cases[] = {
        {"p.raw", encode_raw(new_picture.data(), palette), "RAW file [p.raw] loaded"},
        {"p.kr3", encode_kr3(new_picture.data(), palette), "kurel3 file [p.kr3] loaded"},
        {"p.k38", encode_k38(new_picture.data(), palette), "kurel380 file [p.k38] loaded"},
        {"p.pcx", encode_pcx(new_picture.data(), palette), "pcx file [p.pcx] loaded"},
        {"p.bmp", encode_bmp(new_picture.data(), 320, 200, palette), "bmp file [p.bmp] loaded"},
        {"kr3.bmp", encode_kr3(new_picture.data(), palette), "kurel3 file [kr3.bmp] loaded"},   // not by its name
    };
    for (const auto& c : cases) {
        std::copy(picture.begin(), picture.end(), canvas_page);
        select_palette(1);
        touch(c.name, c.file);
        script(std::string("type ") + c.name + "\nkey enter" + then_notice);
        open_picture();
        expect_shown(c.notice, box::message, new_picture);   // over the new picture alone
        EXPECT_TRUE(page_of(canvas_page) == new_picture) << c.name;
        EXPECT_TRUE(page_of(stage_page) == new_picture) << c.name;
        EXPECT_TRUE(bytes_of(current_palette) == bytes_of(palette)) << c.name;
        EXPECT_TRUE(dac_now() == bytes_of(palette)) << c.name;
        EXPECT_TRUE(page_of(clipboard_page) == clip) << c.name;
        std::filesystem::remove(c.name);
    }
}

TEST_F(Commands, PicturesTooLargeLoadTheirTopLeft) {
    byte_vector wide(640 * 480);
    for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<std::uint8_t>(i % 640 % 251);
    byte_vector top_left(page_bytes);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) top_left[x + 320 * y] = wide[x + 640 * y];

    // A PCX of 640x480: the header fields and rows of 640 single bytes.
    byte_vector pcx(128, 0);
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8;
    pcx[8] = 0x7F, pcx[9] = 2, pcx[10] = 0xDF, pcx[11] = 1, pcx[65] = 1, pcx[66] = 0x80, pcx[67] = 2;
    for (std::uint8_t v : wide) {
        if (v >= 0xC0) pcx.push_back(0xC1);
        pcx.push_back(v);
    }
    pcx.push_back(12);
    for (int i = 0; i < 768; ++i) pcx.push_back(static_cast<std::uint8_t>(4 * builtin_palette(2)[i]));
    touch("big.pcx", pcx);
    script("type big.pcx\nkey enter" + then_notice);
    open_picture();
    expect_shown("pcx picture [big.pcx] too big", box::message, top_left);
    EXPECT_TRUE(page_of(canvas_page) == top_left);
    EXPECT_TRUE(bytes_of(current_palette) == bytes_of(builtin_palette(2)));
}

TEST_F(Commands, ClipboardPicturesGoToTheClipboard) {
    const byte_vector source = pattern_picture(4);
    const palette_table palette = pattern_palette(11);
    touch("c.bit", bit_file(source, 10, 20, 19, 24, palette));
    script("type c.bit\nkey enter" + then_notice);
    open_picture();
    byte_vector expected(page_bytes, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) expected[x + 320 * y] = source[(10 + x) + 320 * (20 + y)];
    expect_shown("bitmap [c.bit] loaded into clipboard", box::message, expected);   // the whole clipboard page
    EXPECT_TRUE(page_of(clipboard_page) == expected);
    EXPECT_EQ(clipboard_width, 10);
    EXPECT_EQ(clipboard_last_row, 4);
    EXPECT_TRUE(page_of(canvas_page) == picture) << "the picture stays";
    EXPECT_TRUE(bytes_of(current_palette) == bytes_of(palette)) << "the palette in force is the file's";
    EXPECT_TRUE(dac_now() == bytes_of(palette));
}

TEST_F(Commands, DamagedFilesChangeNothing) {
    const byte_vector other = pattern_picture(5);
    const palette_table palette = pattern_palette(13);
    byte_vector k38_bad_size = encode_k38(other.data(), palette);
    k38_bad_size[8] = 0x41;
    byte_vector pcx_no_rows = encode_pcx(other.data(), palette);
    pcx_no_rows[66] = pcx_no_rows[67] = 0;
    byte_vector bmp_zero_width = encode_bmp(other.data(), 320, 200, palette);
    bmp_zero_width[18] = bmp_zero_width[19] = 0;
    struct damaged_case {
        const char* name;
        byte_vector file;
        const char* notice;
    };
    const damaged_case cases[] = {
        {"text.raw", byte_vector(100, 'x'), "error reading file"},
        {"short.raw", cut(encode_raw(other.data(), palette), 64767), "error reading file"},
        {"tiny.kr3", byte_vector{'K', 'R'}, "error reading file"},   // too short for the tests: RAW
        {"short.kr3", cut(encode_kr3(other.data(), palette), 64791), "error reading file"},
        {"short.k38", cut(encode_k38(other.data(), palette), 5000), "error reading file"},
        {"size.k38", k38_bad_size, "not a valid k38 file [size.k38]"},
        {"out.bit", [&] { byte_vector b = bit_file(other, 0, 0, 9, 9, palette); b[12] = 0x40, b[13] = 1; return b; }(),
         "invalid bitmap(bit) [out.bit]"},
        {"short.bit", cut(bit_file(other, 0, 0, 9, 9, palette), 500), "error reading file"},
        {"rows.pcx", pcx_no_rows, "error reading [rows.pcx]"},
        {"width.bmp", bmp_zero_width, "file [width.bmp] is invalid bmp"},
        {"short.bmp", cut(encode_bmp(other.data(), 320, 200, palette), 30000), "error reading [short.bmp]"},
        // Pixels at 27, one byte after the palette's place: room for no entry, and no pixel.
        {"room.bmp", {'B', 'M', 27, 0, 0, 0, 0, 0, 0, 0, 27, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 8, 0, 0xEE},
         "error reading [room.bmp]"},
    };
    for (const auto& c : cases) {
        touch(c.name, c.file);
        std::copy(scene.begin(), scene.end(), stage_page);
        script(std::string("type ") + c.name + "\nkey enter" + then_notice);
        open_picture();
        // Only the PCX reader puts up its please-wait box first.
        const bool pcx = std::string(c.name).ends_with(".pcx");
        expect_shown(c.notice, box::message, pcx ? with_please_wait_box(scene) : scene);
        expect_unchanged();
        std::filesystem::remove(c.name);
    }
}

TEST_F(Commands, QuestionsOfPcxAndBmpFiles) {
    const byte_vector other = pattern_picture(6);
    const palette_table palette = pattern_palette(2);
    // A PCX file cut short: no 0Ch 769 bytes before its end.
    touch("cut.pcx", cut(encode_pcx(other.data(), palette), 2000));
    const byte_vector waiting = with_please_wait_box(scene);
    script("type cut.pcx\nkey enter" + then_question_cancelled);
    open_picture();
    expect_shown("not an 8-bit image [cut.pcx]", box::question, waiting);
    expect_unchanged();
    EXPECT_TRUE(page_of(backdrop_page) == byte_vector(page_bytes, 0)) << "the picture is kept aside only after the question";

    // Confirmed, its rows run out: the picture is restored.
    std::copy(scene.begin(), scene.end(), stage_page);
    script("type cut.pcx\nkey enter\nwait 60\nkey enter" + then_notice);
    open_picture();
    expect_shown("error reading [cut.pcx]", box::message, waiting);
    expect_unchanged();
    EXPECT_TRUE(page_of(backdrop_page) == picture) << "the picture was kept aside while the file was read";
    std::filesystem::remove("cut.pcx");

    // A BMP that is not 8-bit fails the size test.
    byte_vector bmp(192054, 0);
    bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = 0x40, bmp[19] = 1, bmp[22] = 200, bmp[26] = 1, bmp[28] = 24;
    touch("deep.bmp", bmp);
    std::copy(scene.begin(), scene.end(), stage_page);
    script("type deep.bmp\nkey enter" + then_question_cancelled);
    open_picture();
    expect_shown("not an 8-bit bmp [deep.bmp]", box::question, scene);
    expect_unchanged();
}

TEST_F(Commands, OpenNamesAndCancel) {
    touch("a.kr3", encode_kr3(pattern_picture(7).data(), pattern_palette(1)));
    struct name_case {
        std::string script;
        const char* notice;
    };
    const name_case cases[] = {
        {"key esc", "open cancelled."},
        // "a" lists a.kr3 alone, and is opened as a.K38, which is not there.
        {"type a\nkey enter", "error opening [a.K38]"},
    };
    for (const auto& c : cases) {
        script(c.script + then_notice);
        open_picture();
        expect_shown(c.notice);
        expect_unchanged();
    }

    // "pic" lists pic.K38 alone and is opened as pic.K38.
    const byte_vector other = pattern_picture(9);
    touch("pic.K38", encode_k38(other.data(), pattern_palette(4)));
    script("type pic\nkey enter" + then_notice);
    open_picture();
    expect_shown("kurel380 file [pic.K38] loaded");
    EXPECT_TRUE(page_of(canvas_page) == other);
}

// ---------------------------------------------------------------- palettes

// The palette choice box at its start place: button k at x 80 + 35k, row 95.
std::string palette_button(int k) {
    return "mouse " + std::to_string(95 + 35 * k) + " 95\npress left\nwait 2\nrelease\nwait 2\n";
}

// The palette choice box with its top left corner at (x1, y1) over
// background, without the cursor: the body (x1, y1)-(x1 + 200, y1 + 50),
// the title centred (22 characters of 6 pixels) ten rows down, and button k
// at x1 + 15 + 35k to x1 + 45 + 35k, rows y1 + 35 to y1 + 45.
byte_vector with_palette_box(const byte_vector& background, int x1, int y1) {
    std::copy(background.begin(), background.end(), frame_page);
    auto at = [](int v) { return static_cast<std::int16_t>(v); };
    draw_raised_box({at(x1), at(y1), at(x1 + 200), at(y1 + 50)}, ui_light_gray);
    draw_text("please choose palette:", at(x1 + 100 - 66), at(y1 + 10), ui_white, frame_page);
    const char* const captions[] = {"pal1", "pal2", "pal3", "pal4", "user"};
    for (int k = 0; k < 5; ++k)
        draw_caption_box({at(x1 + 15 + 35 * k), at(y1 + 35), at(x1 + 45 + 35 * k), at(y1 + 45)}, captions[k],
                         ui_light_gray);
    return page_of(frame_page);
}

// page with the cursor drawn at column x, row y.
byte_vector with_cursor(const byte_vector& page, int x, int y) {
    std::copy(page.begin(), page.end(), frame_page);
    headless_set_mouse(static_cast<std::int16_t>(2 * x), static_cast<std::int16_t>(y));
    draw_mouse_cursor();
    return page_of(frame_page);
}

TEST_F(Commands, ThePaletteBoxAtItsPlaceAndDragged) {
    // Shown at (65, 55); a press on the box outside the buttons drags it,
    // hanging centred under the pointer 3 rows below its top edge.
    script("wait 5\nshot box.raw\nmouse 165 60\npress left\nwait 2\nmouse 125 70\nwait 2\nrelease\nwait 2\n"
           "shot dragged.raw\nkey esc");
    choose_palette();
    const byte_vector shown = cut(file_bytes("box.raw"), page_bytes);
    const byte_vector dragged = cut(file_bytes("dragged.raw"), page_bytes);
    EXPECT_TRUE(shown == with_cursor(with_palette_box(scene, 65, 55), 5, 195));
    EXPECT_TRUE(dragged == with_cursor(with_palette_box(scene, 25, 67), 125, 70));
    EXPECT_TRUE(page_of(stage_page) == scene) << "the box leaves stage_page alone";
    expect_unchanged();
}

TEST_F(Commands, PaletteButtonsTakeTheLeftButtonInsideTheirEdges) {
    struct press_case {
        int x, y;
        const char* buttons;
        int chosen;   // built-in palette, or 0 for none
    };
    const press_case cases[] = {
        {80, 90, "left", 1},   {110, 100, "left", 1},   // pal1, corners included
        {111, 95, "left", 0},  {114, 95, "left", 0},    // the gap: the box is dragged
        {115, 95, "left", 2},  {215, 100, "left", 4},   // pal2's left edge, pal4's corner
        {216, 95, "left", 0},  {150, 89, "left", 0},  {150, 101, "left", 0},
        {150, 95, "right", 0}, {150, 95, "both", 0},  {150, 95, "middle", 0},
    };
    for (const auto& c : cases) {
        select_palette(1);
        script("mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\npress " + c.buttons +
               "\nwait 2\nrelease\nwait 2\nkey esc");
        choose_palette();
        const palette_table& expected = builtin_palette(c.chosen == 0 ? 1 : c.chosen);
        EXPECT_TRUE(bytes_of(current_palette) == bytes_of(expected)) << c.x << "," << c.y << " " << c.buttons;
        EXPECT_TRUE(dac_now() == bytes_of(expected)) << c.x << "," << c.y << " " << c.buttons;
    }
}

TEST_F(Commands, BuiltInPalettesAndEsc) {
    for (int k = 0; k < 4; ++k) {
        select_palette(1);
        script(palette_button(k));
        choose_palette();
        EXPECT_TRUE(bytes_of(current_palette) == bytes_of(builtin_palette(k + 1))) << "pal" << k + 1;
        EXPECT_TRUE(dac_now() == bytes_of(builtin_palette(k + 1))) << "pal" << k + 1;
        EXPECT_TRUE(page_of(canvas_page) == picture) << "the pixels stay";
    }
    select_palette(1);
    script("key esc");
    choose_palette();
    expect_unchanged();

    // A right press on pal2 does nothing; a press on the box drags it, and
    // the buttons follow: pal3 is then 40 columns to the left of its place.
    script("mouse 130 95\npress right\nwait 3\nrelease\nwait 2\nmouse 165 60\npress left\nwait 2\nmouse 125 60\nwait 2\n"
           "release\nwait 2\n" + palette_button(2).replace(6, 3, "125"));
    choose_palette();
    EXPECT_TRUE(bytes_of(current_palette) == bytes_of(builtin_palette(3)));
}

TEST_F(Commands, PaletteFilesSavedAndChosen) {
    // pal2, then F10's command with "mypal.pal": the 768 bytes of palette 2.
    script(palette_button(1));
    choose_palette();
    script("key enter" + then_notice);
    save_palette();
    expect_shown("palette [mypal.pal] created");
    EXPECT_TRUE(file_bytes("mypal.pal") == bytes_of(builtin_palette(2)));

    // Typing "other" saves other.pal; "user" with "mypal" gives palette 2 back.
    // The palette in force is written as it stands, the DAC not read back.
    current_palette = pattern_palette(6);
    script(erase_proposal + "type other\nkey enter" + then_notice);
    save_palette();
    expect_shown("palette [other.pal] created");
    EXPECT_TRUE(file_bytes("other.pal") == bytes_of(pattern_palette(6)));
    EXPECT_TRUE(bytes_of(current_palette) == bytes_of(pattern_palette(6)));
    select_palette(4);
    script(palette_button(4) + "type mypal\nkey enter");
    choose_palette();
    EXPECT_TRUE(bytes_of(current_palette) == bytes_of(builtin_palette(2)));
    EXPECT_TRUE(dac_now() == bytes_of(builtin_palette(2)));
    EXPECT_TRUE(page_of(stage_page) == scene) << "the background without the box is back";
}

TEST_F(Commands, PaletteFileFailures) {
    touch("short.pal", byte_vector(767, 1));
    touch("ro.pal", bytes_of(builtin_palette(3)));
    chmod("ro.pal", 0444);
    // A short file is refused and the box stays open for another choice (Esc).
    // Its notice shows over the box.
    const byte_vector box_frame = with_palette_box(scene, 65, 55);
    script(palette_button(4) + "type short.pal\nkey enter" + then_notice + "wait 5\nkey esc");
    choose_palette();
    expect_shown("error reading [short.pal]", box::message, box_frame);
    expect_unchanged();

    // So is a name that cannot be opened ("missing" lists missing.txt alone).
    touch("missing.txt");
    script(palette_button(4) + "type missing\nkey enter" + then_notice + "wait 5\nkey esc");
    choose_palette();
    expect_shown("error opening [missing.pal]", box::message, box_frame);
    expect_unchanged();

    // A file marked read-only can be read.
    script(palette_button(4) + "type ro.pal\nkey enter");
    choose_palette();
    EXPECT_TRUE(bytes_of(current_palette) == bytes_of(builtin_palette(3)));
    select_palette(1);

    struct save_case {
        std::string script;
        const char* notice;
    };
    const save_case cases[] = {
        {"key esc", "aborted"},
        {erase_proposal + "type ro.pal\nkey enter", "error creating [ro.pal]"},
        {erase_proposal + "type *.pal\nkey enter", "error creating [*.pal]"},
    };
    for (const auto& c : cases) {
        script(c.script + then_notice);
        save_palette();
        expect_shown(c.notice);
    }
    EXPECT_TRUE(file_bytes("ro.pal") == bytes_of(builtin_palette(3)));

    touch("full.pal", byte_vector(768, 7));
    set_write_budget(100);
    script(erase_proposal + "type full.pal\nkey enter" + then_notice);
    save_palette();
    expect_shown("error writing to [full.pal]");
    EXPECT_TRUE(file_bytes("full.pal") == byte_vector(768, 7));
}

}  // namespace
