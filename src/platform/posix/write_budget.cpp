// The write budget: how many more bytes the file services may write.
#include "platform/posix/write_budget.h"

namespace {
std::int64_t bytes_left = -1;
}

void set_write_budget(std::int64_t bytes) { bytes_left = bytes < 0 ? -1 : bytes; }

std::size_t take_write_budget(std::size_t n) {
    if (bytes_left < 0) return n;
    std::size_t allowed = static_cast<std::uint64_t>(bytes_left) < n ? static_cast<std::size_t>(bytes_left) : n;
    bytes_left -= static_cast<std::int64_t>(allowed);
    return allowed;
}
