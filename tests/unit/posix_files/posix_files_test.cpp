// The POSIX file services: opening, the pending status, safe saving and the
// directory search, in a fresh temporary directory per test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/write_budget.h"
#include "support/fixture_support.h"

namespace fs = std::filesystem;

namespace {

// The tests use bare names such as "pic.raw" and paths such as dir_ / "pic.raw" for the same file,
// so they rely on dir_ being the working directory while a test runs.
class PosixFiles : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.make("kurel-files");
        dir_ = scratch_.path;
        set_write_budget(-1);
        // Reading the status also clears it, so a failure left pending by an earlier test cannot
        // show up in the first check of the next one.
        file_status();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT has ended a test early, so a small budget set
        // in the test body never reaches the next test.
        set_write_budget(-1);
        scratch_.remove();
    }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the bytes are in the file before the caller goes on. An existing file is truncated first.
    static void put(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Reads through the standard library and not through the services under test. A file that
    // cannot be opened gives an empty string, the same as an empty file.
    static std::string contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every name in a directory, hidden ones included.
    static std::vector<std::string> all_names(const std::string& directory) {
        std::vector<std::string> names;
        // The iterator leaves out "." and ".." and gives the rest in no fixed order, hence the
        // sort before names are compared.
        for (const auto& e : fs::directory_iterator(directory)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Meant for a file just opened: it asks for the whole length from the current position. After
    // an earlier read it would come up short and leave a read failure pending.
    static std::string read_all(file_id f) {
        std::string bytes(file_length(f), '\0');
        read_block(f, bytes.data(), bytes.size());
        return bytes;
    }
    static std::vector<std::string> listing(const char* path) {
        std::vector<std::string> names;
        directory_entry entry;
        // The entry carries the search from first_match on to next_match, so both must get the
        // same object. Names are kept in the order found, which lets the callers check the sorting
        // done by the search itself.
        for (bool ok = first_match(path, attribute_ordinary_files, entry); ok; ok = next_match(entry))
            names.push_back(entry.name);
        return names;
    }

    scratch_directory scratch_;
    fs::path dir_;
};

TEST_F(PosixFiles, ReadOnlyFileOpensAndReads) {
    put("pic.raw", "abcdef");
    // The mode is changed after the contents are written, because an ordinary user could no longer
    // open the file for writing afterwards.
    chmod("pic.raw", 0444);
    file_id f = open_existing("pic.raw");
    ASSERT_NE(f, no_file);
    EXPECT_EQ(file_length(f), 6u);
    EXPECT_EQ(read_all(f), "abcdef");
    file_close(f);
    EXPECT_EQ(file_status(), 0);

    // Root may write any file, so there the open is also made by an ordinary
    // user, for whom opening this file for writing would fail.
    if (geteuid() == 0) {
        // Execute permission on a directory lets the child reach a file by its exact path but not
        // list the names, so the open has to succeed without a directory search.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const std::string path = (dir_ / "pic.raw").string();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first: once setuid has given up root, the process may no longer
            // change its group. Exit code 2 means the switch failed, 1 that the open failed, 0
            // success. _exit keeps the child from running the parent's exit handlers or flushing
            // its copied output buffers.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            _exit(open_existing(path.c_str()) == no_file ? 1 : 0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal has to
        // stop the test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(PosixFiles, OpenTakesBackslashAndMatchesCaseOnce) {
    fs::create_directory("pics");
    put("pics/Sun.K38", "sun");
    put("pics/dup.txt", "1");
    // Needs a file system that tells case apart. Otherwise this would overwrite dup.txt with "2"
    // and the exact-name case below would fail.
    put("pics/DUP.TXT", "2");
    struct Case { const char* name; const char* expected; };   // nullptr: the open fails
    const Case cases[] = {
        {"pics\\Sun.K38", "sun"},
        {"pics/sun.k38", "sun"},
        {"pics\\SUN.k38", "sun"},
        {"PICS/sun.k38", nullptr},   // only the last part is matched without case
        {"pics/dup.txt", "1"},       // exact names win
        {"pics/Dup.txt", nullptr},   // two candidates: no guess
        {"pics/none.k38", nullptr},
        {"pics", nullptr},           // a directory is no file
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_id f = open_existing(c.name);
        if (c.expected == nullptr) {
            EXPECT_EQ(f, no_file);
            // Besides checking for a failure, this takes it, so the next case starts with a clear
            // status.
            EXPECT_NE(file_status(), 0);
        } else {
            ASSERT_NE(f, no_file);
            EXPECT_EQ(read_all(f), c.expected);
            file_close(f);
            EXPECT_EQ(file_status(), 0);
        }
    }
}

TEST_F(PosixFiles, FailuresStayPendingUntilTakenAndLaterOnesReplaceThem) {
    put("five", "12345");
    file_id f = open_existing("five");
    ASSERT_NE(f, no_file);
    char buffer[8] = {};
    read_block(f, buffer, 8);                  // short: a failure
    seek_to(f, 1);                             // still runs
    // Reads the bytes at offsets 1 and 2 successfully, yet the status taken below is still the
    // earlier short read: success does not clear a pending failure.
    read_block(f, buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_EQ(file_status(), file_error_read);
    EXPECT_EQ(file_status(), 0);               // taken and cleared

    // From offset 3 two of the five bytes are left, so the counted read of 8 gives 2 and the one
    // after it gives 0.
    seek_to(f, 3);
    EXPECT_EQ(read_block_counted(f, buffer, 8), 2u);   // the end is no failure
    EXPECT_EQ(read_block_counted(f, buffer, 8), 0u);
    EXPECT_EQ(file_status(), 0);

    // The counted reads left the position at the end, so even one byte is too much. The write is
    // then refused because open_existing gave a file for reading.
    read_block(f, buffer, 1);                  // read failure ...
    write_block(f, "x", 1);                    // ... replaced by the refused write
    EXPECT_EQ(file_status(), file_error_access_denied);
    file_close(f);
    EXPECT_EQ(file_status(), 0);
}

// The status is taken after each call, since a later failure would replace an earlier one and hide
// a call that reported nothing.
TEST_F(PosixFiles, EveryOperationOnNoFileFails) {
    char buffer[4];
    read_block(no_file, buffer, 4);
    EXPECT_EQ(file_status(), file_error_bad_handle);
    // A count of 0 is also the normal answer at the end of a file, so only the status tells the
    // two apart.
    EXPECT_EQ(read_block_counted(no_file, buffer, 4), 0u);
    EXPECT_EQ(file_status(), file_error_bad_handle);
    write_block(no_file, buffer, 4);
    EXPECT_EQ(file_status(), file_error_bad_handle);
    seek_to(no_file, 0);
    EXPECT_EQ(file_status(), file_error_bad_handle);
    EXPECT_EQ(file_length(no_file), 0u);
    EXPECT_EQ(file_status(), file_error_bad_handle);
    file_close(no_file);
    EXPECT_EQ(file_status(), file_error_bad_handle);
    file_close(1234);
    EXPECT_EQ(file_status(), file_error_bad_handle);
}

TEST_F(PosixFiles, CreateReplacesOnlyAtCloseAndLeavesNoTemporaryFile) {
    put("pic.k38", "old");
    // A file made with mode 0666 under the common umask 022 ends up as 0644, so finding 0640 later
    // shows that the mode came from the replaced file.
    chmod("pic.k38", 0640);
    file_id f = create_file("pic.k38");
    ASSERT_NE(f, no_file);
    write_block(f, "new ", 4);
    EXPECT_EQ(contents("pic.k38"), "old");     // not replaced while writing
    write_block(f, "data", 4);
    file_close(f);
    EXPECT_EQ(file_status(), 0);
    EXPECT_EQ(contents("pic.k38"), "new data");
    // Hidden names are listed as well, so a temporary file left beside the target would show here.
    EXPECT_EQ(all_names("."), std::vector<std::string>{"pic.k38"});
    struct stat info;
    ASSERT_EQ(stat("pic.k38", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);     // the replaced file's permissions are kept

    fs::create_directory("sub");
    f = create_file("sub\\new.pal");
    ASSERT_NE(f, no_file);
    write_block(f, "p", 1);
    file_close(f);
    EXPECT_EQ(file_status(), 0);
    EXPECT_EQ(contents("sub/new.pal"), "p");
    EXPECT_EQ(all_names("sub"), std::vector<std::string>{"new.pal"});
}

TEST_F(PosixFiles, FailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    put("pic.raw", "precious");
    // The first write uses 6 of the 10 bytes; the second would bring the total to 12 and fails.
    set_write_budget(10);
    file_id f = create_file("pic.raw");
    ASSERT_NE(f, no_file);
    write_block(f, "123456", 6);
    EXPECT_EQ(file_status(), 0);
    write_block(f, "789012", 6);               // crosses the budget
    EXPECT_EQ(file_status(), file_error_write);
    write_block(f, "3", 1);                    // every later write fails too
    EXPECT_EQ(file_status(), file_error_write);
    // The status was already taken after the last write, so this is a new report from file_close.
    // A caller that checks just once, after closing, still learns that the save failed.
    file_close(f);
    EXPECT_EQ(file_status(), file_error_write);
    EXPECT_EQ(contents("pic.raw"), "precious");
    EXPECT_EQ(all_names("."), std::vector<std::string>{"pic.raw"});

    // The budget has not been raised again, so a single byte cannot be saved either. The check
    // accepts any failure, whether the write or the close reports it.
    f = create_file("fresh.raw");              // a new name: nothing appears at all
    ASSERT_NE(f, no_file);
    write_block(f, "x", 1);
    file_close(f);
    EXPECT_NE(file_status(), 0);
    EXPECT_EQ(all_names("."), std::vector<std::string>{"pic.raw"});
}

TEST_F(PosixFiles, CreateIsRefusedForReadOnlyFilesMissingDirectoriesAndDirectories) {
    put("locked.k38", "keep");
    chmod("locked.k38", 0444);
    fs::create_directory("folder.k38");
    // Root is not stopped by mode 0444 when opening a file, and this test is not skipped for root,
    // so create_file has to refuse the locked file by its mode.
    for (const char* name : {"locked.k38", "nowhere/pic.k38", "folder.k38", "sub/"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(create_file(name), no_file);
        EXPECT_NE(file_status(), 0);
    }
    EXPECT_EQ(contents("locked.k38"), "keep");
    EXPECT_EQ(all_names("."), (std::vector<std::string>{"folder.k38", "locked.k38"}));
}

// Saves "new" under a name and gives the directory's files afterwards,
// name=contents of its files, hidden ones included; "refused" when create_file fails.
std::string saved_as(const char* name) {
    file_id f = create_file(name);
    if (f == no_file) {
        // Takes the refusal's status, so that it does not stay pending for the next save.
        file_status();
        return "refused";
    }
    write_block(f, "new", 3);
    file_close(f);
    if (file_status() != 0) return "failed";
    std::string files;
    for (const auto& e : fs::directory_iterator(".")) {
        // Subdirectories are skipped. The test follows links, so a link to a file is listed with
        // the contents of its target.
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files += e.path().filename().string() + "=" + std::string(std::istreambuf_iterator<char>(in), {}) + " ";
    }
    return files;
}

TEST_F(PosixFiles, CreateReplacesTheOneFileItsNameMatchesWithoutCase) {
    using names = std::vector<std::string>;
    struct Case { names existing; const char* name; std::string files_after; };
    const Case cases[] = {
        {{"pic.k38"}, "pic.K38", "pic.k38=new "},            // its own spelling is kept
        {{"MYPAL.PAL"}, "mypal.pal", "MYPAL.PAL=new "},
        {{"pic.k38", "pic.K38"}, "pic.K38", "pic.K38=new pic.k38=old "},   // an exact name: that one
        {{"pic.k38", "pic.K38"}, "PIC.k38", "refused"},     // two others and no exact one
        {{"other.k38"}, "pic.K38", "other.k38=old pic.K38=new "},          // none: the typed spelling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one directory, so the files of the previous case have to go before the
        // next set is made.
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        for (const std::string& name : c.existing) put(name, "old");
        std::string after = saved_as(c.name);
        if (after != "refused") {
            // The listing order of the directory is not fixed: compare sorted.
            std::vector<std::string> got, want;
            // Each entry ends in a space and neither names nor contents hold one, so "pic.K38=new
            // pic.k38=old " splits into exactly two words.
            std::istringstream a(after), b(c.files_after);
            for (std::string w; a >> w;) got.push_back(w);
            for (std::string w; b >> w;) want.push_back(w);
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want);
        } else {
            EXPECT_EQ(after, c.files_after);
        }
    }
}

TEST_F(PosixFiles, CreateSavesThroughSymbolicLinks) {
    fs::create_directory("art");
    put("art/real.k38", "old");
    chmod("art/real.k38", 0600);
    fs::create_symlink("art/real.k38", "link.k38");     // relative to the link's folder
    // The target is absolute because a relative one would be looked up from art. Saving through
    // this link takes two steps: to link.k38, then to art/real.k38, resolved from the folder of
    // link.k38.
    fs::create_symlink((dir_ / "link.k38").string(), "art/chain.k38");   // a link to a link
    for (const char* name : {"link.k38", "LINK.K38", "art/chain.k38"}) {
        SCOPED_TRACE(name);
        file_id f = create_file(name);
        ASSERT_NE(f, no_file);
        // The name itself is the content, so every round writes different bytes and a result left
        // from the previous round cannot pass.
        write_block(f, name, std::strlen(name));
        file_close(f);
        ASSERT_EQ(file_status(), 0);
        // Replacing the link's own name at close would turn the link into a plain file and leave
        // the real one old.
        EXPECT_TRUE(fs::is_symlink("link.k38"));
        EXPECT_TRUE(fs::is_symlink("art/chain.k38"));
        EXPECT_EQ(fs::read_symlink("link.k38"), "art/real.k38");
        EXPECT_EQ(contents("art/real.k38"), name);
        EXPECT_EQ(all_names("."), (std::vector<std::string>{"art", "link.k38"}));
        EXPECT_EQ(all_names("art"), (std::vector<std::string>{"chain.k38", "real.k38"}));
        struct stat info;
        ASSERT_EQ(stat("art/real.k38", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // A link to nothing yet: the save makes the file it names.
    fs::create_symlink("art/later.pcx", "dangling.pcx");
    // This rules out a refusal but would let "failed" through; the contents check on art/later.pcx
    // catches that.
    EXPECT_EQ(saved_as("dangling.pcx").find("refused"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink("dangling.pcx"));
    EXPECT_EQ(contents("art/later.pcx"), "new");
    // A loop of links names no file.
    fs::create_symlink("loop2", "loop1");
    // Each link names the other, so create_file has to give up after some steps instead of
    // following them forever.
    fs::create_symlink("loop1", "loop2");
    EXPECT_EQ(saved_as("loop1"), "refused");
}

TEST_F(PosixFiles, OpenDataFileHelperLeavesStatusAlone) {
    put("kurel380.dat", "d");
    // Unlike open_existing, a failed open here sets no status, so a caller can try several places
    // and call note_open_failure when it counts as an error.
    EXPECT_EQ(open_existing_path("elsewhere/kurel380.dat"), no_file);
    EXPECT_EQ(file_status(), 0);
    file_id f = open_existing_path("KUREL380.DAT");
    ASSERT_NE(f, no_file);
    file_close(f);
    note_open_failure();
    EXPECT_EQ(file_status(), file_error_not_found);
}

TEST_F(PosixFiles, DirectorySearchMatchesLikeDosSortedWithoutHiddenFilesOrDirectories) {
    fs::create_directory("pics");
    for (const char* name : {"b.k38", "A.K38", "c", "notes.txt", "a long name.kr3", ".hidden.k38", "x.kr3"})
        put(std::string("pics/") + name, "");
    fs::create_directory("pics/folder.k38");
    // Links are listed as what they name: files yes, folders and nothing no.
    fs::create_symlink("b.k38", "pics/link.k38");
    fs::create_symlink("folder.k38", "pics/dirlink.k38");
    fs::create_symlink("missing.k38", "pics/dangling.k38");
    using names = std::vector<std::string>;
    struct Case { const char* path; names expected; };
    // The order ignores case: "a long name.kr3" precedes "A.K38" because a space sorts before a
    // dot, while plain byte order would put the capital first. "*.*" and "c.*" also match "c",
    // which has no dot, and each "?" in "?.k?8" stands for one character, which leaves out
    // link.k38.
    const Case cases[] = {
        {"pics/*.*", {"a long name.kr3", "A.K38", "b.k38", "c", "link.k38", "notes.txt", "x.kr3"}},
        {"pics\\*.k38", {"A.K38", "b.k38", "link.k38"}},
        {"pics/*.KR3", {"a long name.kr3", "x.kr3"}},
        {"pics/c.*", {"c"}},
        {"pics/?.k?8", {"A.K38", "b.k38"}},
        {"pics/a*", {"a long name.kr3", "A.K38"}},
        {"pics/NOTES.TXT", {"notes.txt"}},
        {"pics/*.pcx", {}},
        {"pics/", {}},
        {"missing/*.*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(listing(c.path), c.expected);
    }
    // Comes after the table, whose "pics/" paths would no longer resolve from here. A pattern
    // without a directory searches the working directory.
    fs::current_path("pics");
    EXPECT_EQ(listing("*.kr3"), (names{"a long name.kr3", "x.kr3"}));
    EXPECT_EQ(listing((dir_ / "pics" / "b*").c_str()), names{"b.k38"});
}

}  // namespace
