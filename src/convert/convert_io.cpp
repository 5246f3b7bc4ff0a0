// Reading and writing the converter's files with POSIX calls.
#include "convert/convert_io.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

std::string reason(int error) { return std::strerror(error); }

// Reads to the end, or until more than limit bytes have come: the buffer
// grows as the bytes come, never beyond limit + 1. false with errno set on a
// read error; too_large when there was more.
bool read_all(int descriptor, std::vector<std::uint8_t>& bytes, std::size_t expected, std::size_t limit,
              bool& too_large) {
    too_large = false;
    bytes.resize(std::min(expected > 0 ? expected : 65536, limit + 1));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                too_large = true;
                break;
            }
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (too_large) {
        bytes = {};   // gives the memory back
        return true;
    }
    bytes.resize(done);
    return true;
}

bool write_all(int descriptor, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The file a write to name replaces: the end of its chain of symbolic
// links, which need not exist (a link to nothing creates the file it
// names), or name itself. false with errno set when the chain cannot be
// followed: ELOOP for a loop, or whatever lstat or readlink gave.
bool write_target(const std::string& name, std::string& target) {
    constexpr int max_links = 40;   // as the kernel follows
    target = name;
    for (int hop = 0; hop <= max_links; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0) return errno == ENOENT;
        if (!S_ISLNK(info.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), link, sizeof link);
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) == sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string linked(link, static_cast<std::size_t>(length));
        const std::size_t slash = target.find_last_of('/');
        target = linked[0] == '/' || slash == std::string::npos ? linked : target.substr(0, slash + 1) + linked;
    }
    errno = ELOOP;
    return false;
}

// A device or a pipe is written as it is: it cannot be replaced, and
// renaming a file over it would take its place.
bool write_to_device(const std::string& target, std::span<const std::uint8_t> bytes, std::string& why,
                     bool& cannot_create) {
    int descriptor = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        why = reason(errno);
        cannot_create = true;
        return false;
    }
    bool ok = write_all(descriptor, bytes);
    if (!ok) why = reason(errno);
    close(descriptor);
    return ok;
}

}  // namespace

input_result read_input_bytes(const std::string& name, std::vector<std::uint8_t>& bytes, std::string& why) {
    const bool standard_input = name == "-";
    int descriptor = standard_input ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        why = reason(errno);
        return input_result::failed;
    }
    struct stat info;
    bool ok = fstat(descriptor, &info) == 0;
    if (ok && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        ok = false;
    }
    const bool regular = ok && S_ISREG(info.st_mode);
    // A file known to be too large is not read at all.
    bool too_large = regular && static_cast<std::uint64_t>(info.st_size) > max_input_bytes;
    if (ok && !too_large)
        ok = read_all(descriptor, bytes, regular ? static_cast<std::size_t>(info.st_size) + 1 : 0, max_input_bytes,
                      too_large);
    if (!ok) why = reason(errno);
    if (!standard_input) close(descriptor);
    if (!ok) return input_result::failed;
    return too_large ? input_result::too_large : input_result::read;
}

bool write_output_bytes(const std::string& name, std::span<const std::uint8_t> bytes, std::string& why,
                        bool& cannot_create) {
    cannot_create = false;
    if (name == "-") {
        if (write_all(STDOUT_FILENO, bytes)) return true;
        why = reason(errno);
        return false;
    }
    std::string target;
    if (!write_target(name, target)) {
        why = reason(errno);
        cannot_create = true;
        return false;
    }
    mode_t mode = 0;
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return write_to_device(target, bytes, why, cannot_create);
    if (stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) errno = EISDIR;
        else if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) errno = EACCES;
        else errno = 0;
        if (errno != 0) {
            why = reason(errno);
            cannot_create = true;
            return false;
        }
        mode = info.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    const std::size_t slash = target.find_last_of('/');
    std::string temporary = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                            ".kurel-convert-XXXXXX";
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        why = reason(errno);
        cannot_create = true;
        return false;
    }
    bool ok = fchmod(descriptor, mode) == 0 && write_all(descriptor, bytes);
    int error = errno;
    if (close(descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        why = reason(error);
    }
    return ok;
}
