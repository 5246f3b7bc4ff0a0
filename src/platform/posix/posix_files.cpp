// The file services of platform.h on POSIX calls: a small table of open
// files, the pending status, and saving through a temporary file so that a
// failed write never damages the file it was meant to replace. Where the
// backend keeps its files elsewhere too, the folder is brought up to date
// before a file is opened or created, and a new file is kept there before it
// replaces the old one (platform/posix/kept_files.h).
#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/kept_files.h"
#include "platform/posix/write_budget.h"

namespace {

struct open_file {
    int descriptor = -1;
    bool writing = false;
    bool write_failed = false;
    std::string temporary;   // writing: the file that becomes the target on close
    std::string target;
};

constexpr int max_open_files = 16;
open_file open_files[max_open_files];
int pending_status = 0;

void fail(int code) { pending_status = code; }

int code_for_errno(int error) {
    switch (error) {
    case ENOENT: return file_error_not_found;
    case ENOTDIR: return file_error_path_not_found;
    case EMFILE:
    case ENFILE: return file_error_too_many_open;
    default: return file_error_access_denied;
    }
}

// The open file behind a handle, or nullptr (and a pending failure) for a
// handle that names no open file.
open_file* file_of(file_id file) {
    if (file < 0 || file >= max_open_files || open_files[file].descriptor < 0) {
        fail(file_error_bad_handle);
        return nullptr;
    }
    return &open_files[file];
}

file_id free_slot() {
    for (int i = 0; i < max_open_files; ++i)
        if (open_files[i].descriptor < 0) return i;
    return no_file;
}

bool is_regular(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// How many names in directory equal last when letter case is ignored; the
// last of them in found.
int case_insensitive_matches(const std::string& directory, const std::string& last, std::string& found) {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return 0;
    int matches = 0;
    while (dirent* entry = readdir(dir)) {
        if (same_name_ignoring_case(entry->d_name, last.c_str())) {
            found = entry->d_name;
            ++matches;
        }
    }
    closedir(dir);
    return matches;
}

// The one name in directory that equals last when letter case is ignored,
// or an empty string when there is none or more than one.
std::string case_insensitive_match(const std::string& directory, const std::string& last) {
    std::string found;
    return case_insensitive_matches(directory, last, found) == 1 ? found : std::string();
}

// The file a save to path replaces, as on a disk where a name and its
// other-case spellings are one file: the name itself when it exists, else
// the one name of its directory that matches it without regard to case,
// else the name itself, as a new file. A symbolic link is followed to the
// file it names, so that the save replaces the link's target and the link
// stays. 0, or the failure code: a name whose other-case spellings are
// several, none of them exact, names no one file.
int save_target(std::string& path) {
    constexpr int max_links = 40;
    for (int hop = 0; hop < max_links; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) == 0) {
            if (!S_ISLNK(info.st_mode)) return 0;
            std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
            ssize_t n = readlink(path.c_str(), link.data(), link.size());
            if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return file_error_access_denied;
            link.resize(static_cast<std::size_t>(n));
            std::string directory, last;
            split_path(path, directory, last);
            path = link[0] == '/' ? link : joined_path(directory, link);
            continue;
        }
        if (errno != ENOENT) return code_for_errno(errno);
        std::string directory, last, other;
        split_path(path, directory, last);
        int matches = case_insensitive_matches(directory, last, other);
        if (matches == 0) return 0;
        if (matches > 1) return file_error_access_denied;
        path = joined_path(directory, other);
    }
    return file_error_access_denied;   // a loop of links
}

// Opens path read-only; the code of the failure in error when it fails.
file_id open_for_reading(const char* name, int& error) {
    file_id slot = free_slot();
    if (slot == no_file) {
        error = file_error_too_many_open;
        return no_file;
    }
    std::string path = host_path(name);
    if (path.empty()) {
        error = file_error_not_found;
        return no_file;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = code_for_errno(errno);
        if (errno != ENOENT) return no_file;
        std::string directory, last;
        split_path(path, directory, last);
        std::string other = case_insensitive_match(directory, last);
        if (other.empty()) return no_file;
        path = joined_path(directory, other);
    }
    if (!is_regular(path)) {
        error = file_error_access_denied;
        return no_file;
    }
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = code_for_errno(errno);
        return no_file;
    }
    open_files[slot] = open_file{};
    open_files[slot].descriptor = descriptor;
    return slot;
}

// The permission bits a new file gets: what the umask leaves of rw-rw-rw-.
mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string host_path(const char* name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

void split_path(const std::string& path, std::string& directory, std::string& last) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        directory.assign(1, '.');   // not = ".": g++ 12 warns of it, wrongly, in Release
        last = path;
    } else {
        directory.assign(path, 0, slash == 0 ? 1 : slash);
        last.assign(path, slash + 1);
    }
}

std::string joined_path(const std::string& directory, const std::string& last) {
    if (directory == "/") return "/" + last;
    return directory + "/" + last;
}

bool same_name_ignoring_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

file_id open_existing_path(const char* path) {
    int error = 0;
    return open_for_reading(path, error);
}

void note_open_failure() { fail(file_error_not_found); }

file_id open_existing(const char* name) {
    refresh_kept_files();
    int error = 0;
    file_id file = open_for_reading(name, error);
    if (file == no_file) fail(error);
    return file;
}

file_id create_file(const char* name) {
    refresh_kept_files();   // the name's other-case spellings as they are now
    file_id slot = free_slot();
    if (slot == no_file) {
        fail(file_error_too_many_open);
        return no_file;
    }
    std::string target = host_path(name);
    std::string directory, last;
    split_path(target, directory, last);
    if (last.empty()) {
        fail(file_error_path_not_found);
        return no_file;
    }
    if (int error = save_target(target); error != 0) {
        fail(error);
        return no_file;
    }
    split_path(target, directory, last);
    mode_t mode = new_file_mode();
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        // A directory cannot be replaced, nor a file marked read-only (no
        // write bit at all, or none that applies to us).
        if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            fail(file_error_access_denied);
            return no_file;
        }
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        fail(code_for_errno(errno));
        return no_file;
    }
    // The temporary file is hidden, so directory listings never show it.
    std::string temporary = joined_path(directory, ".kurel-save-XXXXXX");
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        fail(errno == ENOENT ? file_error_path_not_found : code_for_errno(errno));
        return no_file;
    }
    fchmod(descriptor, mode);
    open_files[slot] = open_file{descriptor, true, false, temporary, target};
    return slot;
}

void read_block(file_id file, void* buffer, std::size_t n) {
    if (file_of(file) == nullptr) return;
    if (read_block_counted(file, buffer, n) != n) fail(file_error_read);
}

std::size_t read_block_counted(file_id file, void* buffer, std::size_t n) {
    open_file* f = file_of(file);
    if (f == nullptr) return 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = read(f->descriptor, bytes + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            fail(file_error_read);
            break;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void write_block(file_id file, const void* buffer, std::size_t n) {
    open_file* f = file_of(file);
    if (f == nullptr) return;
    if (!f->writing) {
        fail(file_error_access_denied);
        return;
    }
    std::size_t allowed = take_write_budget(n);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < allowed) {
        ssize_t put = write(f->descriptor, bytes + done, allowed - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    if (done != n) {
        f->write_failed = true;
        fail(file_error_write);
    }
}

void seek_to(file_id file, std::uint32_t position) {
    open_file* f = file_of(file);
    if (f == nullptr) return;
    if (lseek(f->descriptor, static_cast<off_t>(position), SEEK_SET) < 0) fail(file_error_seek);
}

std::uint32_t file_length(file_id file) {
    open_file* f = file_of(file);
    if (f == nullptr) return 0;
    struct stat info;
    if (fstat(f->descriptor, &info) != 0) {
        fail(file_error_read);
        return 0;
    }
    // DOS file sizes are 32-bit; anything larger reads as the largest.
    if (info.st_size > static_cast<off_t>(UINT32_MAX)) return UINT32_MAX;
    return static_cast<std::uint32_t>(info.st_size);
}

void file_close(file_id file) {
    open_file* f = file_of(file);
    if (f == nullptr) return;
    if (f->writing) {
        // The new file replaces the target only when all of it is on disk.
        bool complete = !f->write_failed && fsync(f->descriptor) == 0;
        if (close(f->descriptor) != 0) complete = false;
        if (complete && !keep_written_file(f->temporary, f->target)) complete = false;
        if (complete && rename(f->temporary.c_str(), f->target.c_str()) != 0) complete = false;
        if (!complete) {
            unlink(f->temporary.c_str());
            fail(file_error_write);
        }
    } else {
        close(f->descriptor);
    }
    *f = open_file{};
}

void file_discard(file_id file) {
    open_file* f = file_of(file);
    if (f == nullptr) return;
    close(f->descriptor);
    if (f->writing) unlink(f->temporary.c_str());
    *f = open_file{};
}

int file_status() {
    int status = pending_status;
    pending_status = 0;
    return status;
}
