// The one flag of changes that no save took in, as the commands set and
// clear it and as the platform is told of it; and the recovery copies that
// the platform offers at start, written as files that never replace one.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_machine.h"
#include "files/file_commands.h"
#include "files/formats/picture_formats.h"
#include "files/recovered_pictures.h"
#include "history/undo_history.h"
#include "history/unsaved_changes.h"
#include "platform/posix/write_budget.h"

namespace {

// Pixel p holds (p / 7 + seed) * 13 cut to a byte, so the page is made of runs of seven equal
// pixels. With seed 1, pixels 0 to 6 are 13 and pixels 7 to 13 are 26. Different seeds give
// different pages, so a mix-up of two pictures fails a comparison.
byte_vector numbered_picture(int seed) {
    byte_vector picture(page_bytes);
    for (int p = 0; p < page_bytes; ++p) picture[p] = static_cast<std::uint8_t>((p / 7 + seed) * 13);
    return picture;
}

// The 768 components are 256 entries of three, kept to 0..63 by the modulo: with seed 2, component
// 0 is 2 and component 62 wraps to 0.
palette_table numbered_palette(int seed) {
    palette_table palette;
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>((i + seed) % 64);
    return palette;
}

// Counts the entries of one directory without descending, so leftover temporary files show up in
// the number too.
std::size_t files_in(const std::filesystem::path& dir) {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    return files;
}

// The leading newline ends the last command of the script this is appended to; without it "wait
// 30" would run into that command. It must stay defined before the save script below, which copies
// it during static initialisation.
const std::string notice_answered = "\nwait 30\nkey enter\n";
// The save picker: the name, then K38 chosen in the format list.
const std::string save_as_pic_k38 = "type pic\nwait 8\nmouse 150 151\npress left\nwait 2\nrelease\nwait 2\n"
                                    "key enter\nwait 4\nkey enter" + notice_answered;

class UnsavedChanges : public DialogMachine {
protected:
    // The flag, the history and the write budget are set from outside the fixture, so each test
    // starts them afresh once the base is up. A budget of -1 means no limit.
    void SetUp() override {
        DialogMachine::SetUp();
        unsaved_changes = false;
        clear_history();
        set_write_budget(-1);
    }
    void TearDown() override {
        // The limit is lifted here as well, because a test stopped by a failed assertion may leave
        // its small budget in force.
        set_write_budget(-1);
        clear_history();
        unsaved_changes = false;
        DialogMachine::TearDown();
    }

    // A stroke's commit: one pixel of the top rows changed.
    void stroke(std::uint8_t colour) {
        // The new rows are built in a copy and handed to record_commit while the canvas still
        // holds the old pixels. Only then is the canvas overwritten; copying first would leave no
        // difference between the two at the call.
        byte_vector rows(canvas_page, canvas_page + page_bytes);
        rows[1000] = colour;
        record_commit(rows.data(), rows.size());
        std::copy(rows.begin(), rows.end(), canvas_page);
    }
};

enum class action { stroke, save, save_cancelled, save_failed, undo, redo, open, open_failed, open_cancelled };

// The rows are one running session, not separate cases: each starts from the flag, history and
// files the row before left behind. Reordering or inserting a row changes what the later ones
// should expect.
TEST_F(UnsavedChanges, StepsSetItSavesAndOpensClearItFailuresLeaveIt) {
    touch("good.k38", encode_k38(numbered_picture(1).data(), numbered_palette(2)));
    touch("bad.k38", byte_vector(100, 'x'));
    struct step_case {
        action what;
        bool unsaved;
        const char* why;
    };
    // Rows that must leave the flag alone matter most where a wrong clear or set would show. The
    // failed open is therefore tried twice, once with the flag false and once with it true.
    const step_case cases[] = {
        {action::stroke, true, "a committed stroke"},
        {action::save_cancelled, true, "a cancelled save keeps it"},
        {action::save_failed, true, "a save that fails to write keeps it"},
        {action::save, false, "a save clears it"},
        {action::undo, true, "an undo is a change"},
        {action::redo, true, "so is a redo"},
        {action::save, false, "saved again"},
        {action::open_failed, false, "a failed open is no change"},
        {action::stroke, true, "a stroke after the save"},
        {action::open_failed, true, "a failed open leaves the changes unsaved"},
        {action::open_cancelled, true, "so does a cancelled one"},
        {action::open, false, "a picture opened is what its file holds"},
        {action::undo, true, "undoing the open"},
    };
    EXPECT_FALSE(unsaved_changes) << "a fresh start has nothing unsaved";
    std::uint8_t colour = 1;
    for (const auto& c : cases) {
        // Only growth of this count is checked, so one command may tell the platform more than
        // once.
        const std::uint32_t told = headless_picture_states_told();
        switch (c.what) {
            case action::stroke: stroke(colour++); break;
            case action::save:
                script(save_as_pic_k38);
                save_picture();
                break;
            case action::save_cancelled:
                script("key esc" + notice_answered);
                save_picture();
                break;
            case action::save_failed:
                // 100 bytes are too few for the encoded picture, so the write starts and fails.
                // The limit is lifted again at once, or the next save would fail too.
                set_write_budget(100);
                script(save_as_pic_k38);
                save_picture();
                set_write_budget(-1);
                break;
            case action::undo: ASSERT_TRUE(undo_step()) << c.why; break;
            case action::redo: ASSERT_TRUE(redo_step()) << c.why; break;
            case action::open:
                script("type good.k38\nkey enter" + notice_answered);
                open_picture();
                break;
            case action::open_failed:
                script("type bad.k38\nkey enter" + notice_answered);
                open_picture();
                break;
            case action::open_cancelled:
                script("key esc" + notice_answered);
                open_picture();
                break;
        }
        EXPECT_EQ(unsaved_changes, c.unsaved) << c.why;
        // This is about commands that went through, not about the flag flipping. The redo finds
        // the flag already true and leaves it true, yet the platform must still be told.
        const bool changed = c.what == action::stroke || c.what == action::save || c.what == action::undo ||
                             c.what == action::redo || c.what == action::open;
        EXPECT_EQ(headless_picture_states_told() > told, changed) << "the platform is told: " << c.why;
        if (changed) {
            EXPECT_EQ(headless_unsaved_told(), c.unsaved) << "the platform is told: " << c.why;
        }
        // The typed name "pic" gains the extension .K38. The check that no such file exists holds
        // only because the failed save comes before the first good one in the table.
        if (c.what == action::save) {
            EXPECT_TRUE(file_bytes("pic.K38") == encode_k38(canvas_page, current_palette)) << c.why;
        } else if (c.what == action::save_failed) {
            EXPECT_FALSE(std::filesystem::exists("pic.K38")) << c.why;
        }
    }
}

// ---------------------------------------------------------------- recovery copies

byte_vector copy_of(const byte_vector& picture, const palette_table& palette) {
    // The layout of an offered copy: the page's pixels first, then the 768 palette bytes straight
    // after them.
    byte_vector copy = picture;
    copy.insert(copy.end(), palette.begin(), palette.end());
    return copy;
}

TEST_F(UnsavedChanges, ARecoveredPictureTakesTheFirstFreeName) {
    const byte_vector picture = numbered_picture(4);
    const palette_table palette = numbered_palette(9);
    const byte_vector earlier = {1, 2, 3};
    struct name_case {
        std::vector<const char*> present;
        const char* written;
    };
    // The lowest free name wins, not the one after the highest: with the plain name and number 3
    // present, the copy becomes number 2.
    const name_case cases[] = {
        {{}, "recovered.K38"},
        {{"recovered.K38"}, "recovered-2.K38"},
        {{"RECOVERED.k38", "recovered-2.K38"}, "recovered-3.K38"},   // letter case aside
        {{"recovered.K38", "recovered-3.K38"}, "recovered-2.K38"},
    };
    for (const auto& c : cases) {
        // Each row needs an empty directory, since the previous row's recovered file would
        // otherwise take a name and spoil the count.
        clear_directory();
        for (const char* name : c.present) touch(name, earlier);
        headless_offer_recovered_picture(copy_of(picture, palette));
        restore_recovered_pictures();
        EXPECT_EQ(headless_recovered_picture_stored(), 1) << c.written;
        EXPECT_TRUE(file_bytes(c.written) == encode_k38(picture.data(), palette)) << c.written;
        for (const char* name : c.present) EXPECT_TRUE(file_bytes(name) == earlier) << name << " is never replaced";
        // Exactly one file more than before, so no temporary file stays behind.
        EXPECT_EQ(files_in(dir_), c.present.size() + 1) << c.written;
    }
}

TEST_F(UnsavedChanges, ARecoveredPictureThatCannotBeWrittenIsKept) {
    headless_offer_recovered_picture(copy_of(numbered_picture(5), numbered_palette(1)));
    // 500 bytes cannot hold the picture, so the write fails partway and the cleanup is put to the
    // test.
    set_write_budget(500);
    restore_recovered_pictures();
    EXPECT_EQ(headless_recovered_picture_stored(), 0) << "the platform keeps the copy for a later start";
    EXPECT_EQ(files_in(dir_), 0u) << "no partial or temporary file is left";

    // With the limit gone a write could now succeed, so an empty directory shows that the failed
    // call did not leave the offer pending in this run.
    set_write_budget(-1);
    restore_recovered_pictures();   // nothing offered: nothing written
    EXPECT_EQ(files_in(dir_), 0u);
}

TEST_F(UnsavedChanges, WithEveryRecoveredNameTakenNoFileIsReplaced) {
    const byte_vector earlier = {7};
    touch("recovered.K38", earlier);
    // The plain name and the numbers 2 to 999 make 999 files, which is every name that may be
    // tried. The copy must then stay with the platform instead of going to number 1000 or over an
    // earlier file.
    for (int n = 2; n <= 999; ++n) touch("recovered-" + std::to_string(n) + ".K38", earlier);
    headless_offer_recovered_picture(copy_of(numbered_picture(6), numbered_palette(2)));
    restore_recovered_pictures();
    EXPECT_EQ(headless_recovered_picture_stored(), 0);
    EXPECT_TRUE(file_bytes("recovered-999.K38") == earlier);
    EXPECT_EQ(files_in(dir_), 999u);
}

}  // namespace
