// Directory search of platform.h: the names of ordinary files in one
// directory that match a pattern with "*" and "?", in letter case or not,
// given one at a time in a stable order (sorted by name). The names are
// sorted as they are taken, so a caller that stops early pays only for what
// it took. The folder is brought up to date first where the backend keeps
// its files elsewhere too.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/kept_files.h"
#include "platform/posix/posix_files.h"

namespace {

// A heap whose front is the first name still to give.
std::vector<std::string> matches;

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Glob match, letters compared without case: "*" any run, "?" one character.
bool glob_match(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && folded(*pattern) == folded(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

// The matching rule of the DOS directory search as the program relies on
// it: a pattern ending in ".*" also matches the name without any extension,
// so "*.*" matches every name and "x.*" matches "x".
bool pattern_matches(const std::string& pattern, const char* name) {
    if (glob_match(pattern.c_str(), name)) return true;
    std::size_t n = pattern.size();
    if (n >= 2 && pattern[n - 2] == '.' && pattern[n - 1] == '*' && std::strchr(name, '.') == nullptr)
        return glob_match(pattern.substr(0, n - 2).c_str(), name);
    return false;
}

bool name_before(const std::string& a, const std::string& b) {
    auto fold = [](char c) { return folded(c); };
    auto ai = a.begin(), bi = b.begin();
    for (; ai != a.end() && bi != b.end(); ++ai, ++bi)
        if (fold(*ai) != fold(*bi)) return fold(*ai) < fold(*bi);
    if (ai != a.end() || bi != b.end()) return bi != b.end();
    return a < b;   // same letters: a fixed order all the same
}

bool name_after(const std::string& a, const std::string& b) { return name_before(b, a); }

bool give_next(directory_entry& entry) {
    if (matches.empty()) return false;
    std::pop_heap(matches.begin(), matches.end(), name_after);
    const std::string& name = matches.back();
    std::memcpy(entry.name, name.c_str(), name.size() + 1);
    matches.pop_back();
    return true;
}

// An ordinary file, or a link to one: the directory entry's own type where
// the file system gives it, else a look at the file.
bool is_ordinary_file(DIR* dir, const dirent* found) {
    if (found->d_type == DT_REG) return true;
    if (found->d_type != DT_LNK && found->d_type != DT_UNKNOWN) return false;
    struct stat info;
    return fstatat(dirfd(dir), found->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool first_match(const char* path, std::uint8_t /*attributes: always ordinary files*/,
                 directory_entry& entry) {
    matches.clear();
    refresh_kept_files();
    std::string directory, pattern;
    split_path(host_path(path), directory, pattern);
    if (pattern.empty()) return false;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return false;
    while (dirent* found = readdir(dir)) {
        const char* name = found->d_name;
        if (name[0] == '.' || std::strlen(name) > max_match_name) continue;
        if (!pattern_matches(pattern, name) || !is_ordinary_file(dir, found)) continue;
        matches.emplace_back(name);
    }
    closedir(dir);
    std::make_heap(matches.begin(), matches.end(), name_after);
    return give_next(entry);
}

bool next_match(directory_entry& entry) { return give_next(entry); }
