// Loaded into a program by LD_PRELOAD for a test: when the program ends
// normally, its peak resident memory (the VmHWM line of /proc/self/status)
// goes to the file that KUREL_PEAK_MEMORY_FILE names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

__attribute__((destructor)) void write_peak() {
    const char* target = std::getenv("KUREL_PEAK_MEMORY_FILE");
    if (target == nullptr) return;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) != 0) continue;
        if (std::FILE* out = std::fopen(target, "w")) {
            std::fputs(line, out);
            std::fclose(out);
        }
        break;
    }
    std::fclose(status);
}

}  // namespace
