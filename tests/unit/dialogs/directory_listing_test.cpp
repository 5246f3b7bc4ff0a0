// The directory listing: search paths from the name field, directory parts,
// the remembered open pattern and directory, the 1000-name table, apply_format.
#include <gtest/gtest.h>

#include <cstdio>

#include "dialogs/directory_listing.h"
#include "dialog_machine.h"

namespace {

using names = std::vector<std::string>;

// Adds a one-call listing to the fixture. The returned state holds the count, text and directory,
// but the names themselves sit in the file_names table that every listing overwrites, so a test
// must read them before it lists again.
class Listing : public DialogMachine {
protected:
    listing_state list(const std::string& text, listing_variant variant = listing_variant::open,
                       const std::string& directory = "") {
        // A new state for each call, so a case can inherit only globals such as open_pattern,
        // open_directory and file_names from the one before.
        listing_state d;
        d.text = short_text(text);
        d.directory = short_text(directory);
        list_files(d, variant);
        return d;
    }
};

TEST_F(Listing, PatternsFromTheNameField) {
    for (const char* name : {"a", "a.kr3", "a.pcx", "ab.kr3", "b.txt", "x.b", ".hidden.kr3"}) touch(name);
    // A directory whose name fits "*.kr3", so the cases with that pattern fail if directories are
    // listed.
    std::filesystem::create_directory("dir.kr3");
    struct pattern_case {
        const char* text;
        names expected;
    };
    // In "?.*" the question mark stands for exactly one character, which drops ab.kr3, while the
    // plain name "a" still matches although it has no dot.
    const pattern_case cases[] = {
        {"a", {"a", "a.kr3", "a.pcx"}},   // "a" searches "a.*"
        {"*", {"a", "a.kr3", "a.pcx", "ab.kr3", "b.txt", "x.b"}},
        {"*.*", {"a", "a.kr3", "a.pcx", "ab.kr3", "b.txt", "x.b"}},
        {"a.pcx", {"a.pcx"}},             // a text with "." is searched as it is
        {"*.kr3", {"a.kr3", "ab.kr3"}},   // no hidden files, no directories
        {"*.KR3", {"a.kr3", "ab.kr3"}},
        {"?.*", {"a", "a.kr3", "a.pcx", "b.txt", "x.b"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        listing_state d = list(c.text);
        // Vectors compare in order, so this also requires the names to come out sorted, in
        // whatever order the file system yields them.
        EXPECT_EQ(listed(d), c.expected) << c.text;
        EXPECT_EQ(d.text, c.text) << "the suffix is not added to the text";
        EXPECT_TRUE(d.directory.empty());
    }
}

TEST_F(Listing, NothingFoundLeavesOneEmptyEntryAndRowOne) {
    touch("one.kr3");
    // Fills entry 0 first, so that finding it empty later proves the second listing cleared it.
    list("*.kr3");
    ASSERT_EQ(file_names[0], "one.kr3");
    listing_state d;
    d.text = "*.none";
    d.row = 5;
    list_files(d, listing_variant::open);
    EXPECT_EQ(d.file_count, 0);
    EXPECT_EQ(file_names[0], "");
    EXPECT_EQ(d.row, 1);
}

TEST_F(Listing, DirectoryPartReplacesTheOldOne) {
    touch("pics/p1.pcx");
    touch("pics/p2.kr3");
    // A second "pics" below art: the first case starts from "art\" and must find p1.pcx, not
    // deep.pcx, which shows that the old directory is replaced and not put in front.
    touch("art/pics/deep.pcx");
    // Here "c:" is an ordinary directory inside the scratch directory, and the text
    // "c:\pics\*.pcx" is expected to reach it.
    touch("c:/pics/drive.pcx");
    struct dir_case {
        std::string old_directory, text, directory, rest;
        names expected;
    };
    // Ends in "/", so taken alone it is all directory part and leaves an empty text; with
    // "pics\*.PCX" added, one path mixes both separators.
    const std::string absolute = (dir_ / "art").string() + "/";
    const dir_case cases[] = {
        {"art\\", "pics\\*.pcx", "pics\\", "*.pcx", {"p1.pcx"}},   // relative to the current directory
        {"", "pics\\", "pics\\", "", {}},   // ends in the separator: "pics\.*" finds no name
        {"", "pics/*.kr3", "pics/", "*.kr3", {"p2.kr3"}},
        {"pics\\", "art/pics/*", "art/pics/", "*", {"deep.pcx"}},
        {"", "c:\\pics\\*.pcx", "c:\\pics\\", "*.pcx", {"drive.pcx"}},
        {"pics\\", absolute, absolute, "", {}},
        {"", absolute + "pics\\*.PCX", absolute + "pics\\", "*.PCX", {"deep.pcx"}},
        {"pics\\", "*.kr3", "pics\\", "*.kr3", {"p2.kr3"}},          // no directory part: the old one stays
        {"", "nowhere\\*.*", "nowhere\\", "*.*", {}},
    };
    for (const auto& c : cases) {
        listing_state d = list(c.text, listing_variant::save, c.old_directory);
        EXPECT_EQ(d.directory, c.directory.c_str()) << c.text;
        EXPECT_EQ(d.text, c.rest.c_str()) << c.text;
        EXPECT_EQ(listed(d), c.expected) << c.text;
    }
}

TEST_F(Listing, OpenPatternAndDirectoryAreRemembered) {
    touch("pics/p.pcx");
    struct memory_case {
        listing_variant variant;
        const char* text;
        const char* pattern_after, *directory_after;
    };
    // Only a text with a wildcard replaces the pattern: "pics\p.pcx" in the open dialog stores the
    // directory "pics\" but leaves "*.kr3" in place.
    const memory_case cases[] = {
        {listing_variant::open, "pics\\*.pcx", "*.pcx", "pics\\"},
        {listing_variant::open, "*.bmp", "*.bmp", ""},          // plain pattern, open dialog: pattern only
        {listing_variant::open, "pics\\p.pcx", "*.kr3", "pics\\"},
        {listing_variant::open, "name", "*.kr3", ""},
        {listing_variant::save, "pics\\*.raw", "*.raw", ""},    // other pickers: the pattern, not the directory
        {listing_variant::palette, "pics\\*.pal", "*.pal", ""},
        {listing_variant::save, "*.raw", "*.kr3", ""},          // without a directory part: nothing
        {listing_variant::palette, "*.pal", "*.kr3", ""},
    };
    for (const auto& c : cases) {
        // Both globals outlast a listing. Without this reset the last "*.raw" or "*.pal" stored
        // would still be there when the final two cases expect "*.kr3".
        open_pattern = "*.kr3";
        open_directory.clear();
        list(c.text, c.variant);
        EXPECT_EQ(open_pattern, c.pattern_after) << c.text;
        EXPECT_EQ(open_directory, c.directory_after) << c.text;
    }
}

TEST_F(Listing, AThousandNamesFitAndOneMoreIsTold) {
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        // Four padded digits make name order equal number order, so f0999.kr3 belongs at index 999
        // and f1000.kr3 sorts after it.
        std::snprintf(name, sizeof name, "f%04d.kr3", i);
        touch(name);
    }
    // Any notice would wait for a key; with none to come the script stops the run.
    script("");
    listing_state d = list("*.kr3");
    EXPECT_EQ(d.file_count, 1000);
    EXPECT_EQ(file_names[999], "f0999.kr3");

    touch("f1000.kr3");
    // Wipes the last entry, or the name left by the first listing would satisfy the final check
    // even if the second stopped short.
    file_names[999].clear();
    // Enter has to be queued before the call, because the notice waits for a key inside
    // list_files.
    headless_push_key(13);
    d = list("*.kr3");
    EXPECT_EQ(headless_keys_waiting(), 0u) << "the notice took the Enter";
    EXPECT_EQ(d.file_count, 1000);
    EXPECT_EQ(file_names[0], "f0000.kr3");
    EXPECT_EQ(file_names[999], "f0999.kr3");
}

TEST_F(Listing, LongNamesAreListedWhole) {
    // Thirty characters with spaces, far beyond an 8.3 name; the comparison is with the full text,
    // so a shortened entry fails.
    const std::string long_name = "a picture with a long name.kr3";
    touch(long_name);
    listing_state d = list("*.kr3");
    ASSERT_EQ(d.file_count, 1);
    EXPECT_EQ(file_names[0], long_name.c_str());
}

TEST_F(Listing, ViewComesBackInsideAShorterList) {
    numbered_files(20);
    touch("n1.pcx");
    struct view_case {
        std::int16_t top, row;
        const char* text;
        std::int16_t top_after, row_after;
    };
    // The window shows 13 rows, top counts the names scrolled past and row starts at 1. With 20
    // names, 7 + 13 = 20 just fits and is kept; 8 + 13 = 21 does not, so top returns to 0 while
    // row 2 stays, being still on a name.
    const view_case cases[] = {
        {7, 13, "*.kr3", 7, 13},   // still inside: kept
        {5, 4, "*.pcx", 0, 1},     // one name: back to the start
        {3, 2, "*.none", 0, 1},
        {8, 2, "*.kr3", 0, 2},     // 8 + 13 > 20 would show rows past the end
    };
    for (const auto& c : cases) {
        listing_state d;
        d.text = c.text;
        d.top = c.top;
        d.row = c.row;
        list_files(d, listing_variant::open);
        EXPECT_EQ(d.top, c.top_after) << c.text << " from top " << c.top;
        EXPECT_EQ(d.row, c.row_after) << c.text << " from top " << c.top;
    }
}

TEST_F(Listing, ApplyFormatSetsTheExtensionAndListsIt) {
    for (const char* name : {"x.K38", "y.k38", "z.pcx", "w"}) touch(name);
    struct format_case {
        const char* text;
        const char* code;
        const char* text_after;
        names expected;
    };
    // Everything from the first dot is replaced, so "my.old.pic" becomes "my.K38". The listing
    // goes by the extension alone, in either case: "noname.K38" finds x.K38 and y.k38 although no
    // file is called noname.
    const format_case cases[] = {
        {"noname", "K38", "noname.K38", {"x.K38", "y.k38"}},
        {"noname.KR3", "K38", "noname.K38", {"x.K38", "y.k38"}},
        {"my.old.pic", "K38", "my.K38", {"x.K38", "y.k38"}},
        {"noname.K38", "PCX", "noname.PCX", {"z.pcx"}},
        {"pic.", "RAW", "pic.RAW", {}},
    };
    for (const auto& c : cases) {
        listing_state d;
        d.text = c.text;
        apply_format(d, c.code);
        EXPECT_EQ(d.text, c.text_after) << c.text;
        EXPECT_EQ(listed(d), c.expected) << c.text;
    }
}

}  // namespace
