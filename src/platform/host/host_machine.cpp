// The real machine's clock, random numbers, text console and heap, as the
// window and the browser backends both take them: the host's time of day
// (each backend's read_time_of_day reads it), a generator seeded from its
// clock, the console on standard output and pages as ordinary heap blocks.
#include "platform/platform.h"
#include "platform/host/host_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>
#include <random>

namespace {

std::uint64_t clock_nanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::system_clock::now().time_since_epoch()).count());
}

std::mt19937& generator() {
    // Seeded from the clock before the first seed_random too: the welcome
    // box draws random flames before any spray stroke seeds the generator.
    static std::mt19937 engine(static_cast<std::uint32_t>(clock_nanoseconds()));
    return engine;
}

}  // namespace

// ---------------------------------------------------------------- clock and random numbers

void host_time_of_day(std::uint32_t milliseconds_ago, std::uint8_t& hours, std::uint8_t& minutes,
                      std::uint8_t& seconds, std::uint8_t& hundredths) {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nanoseconds =
        std::int64_t {now.tv_sec} * 1000000000 + now.tv_nsec - std::int64_t {milliseconds_ago} * 1000000;
    const time_t whole_seconds = static_cast<time_t>(nanoseconds / 1000000000);
    tm local {};
    localtime_r(&whole_seconds, &local);
    hours = static_cast<std::uint8_t>(local.tm_hour);
    minutes = static_cast<std::uint8_t>(local.tm_min);
    seconds = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);   // no leap second
    hundredths = static_cast<std::uint8_t>(nanoseconds % 1000000000 / 10000000);
}

void seed_random() {
    const std::uint64_t t = clock_nanoseconds();
    std::seed_seq seed {static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(t >> 32)};
    generator().seed(seed);
}

std::uint16_t random_below(std::uint16_t n) {
    if (n == 0) return 0;
    std::uniform_int_distribution<unsigned> draw(0, n - 1u);
    return static_cast<std::uint16_t>(draw(generator()));
}

// ---------------------------------------------------------------- text console

void console_write(const char* chars, std::size_t count) { std::fwrite(chars, 1, count, stdout); }

void console_end_line() {
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// ---------------------------------------------------------------- heap

std::uint32_t largest_free_block() {
    // Plenty: the pages are ordinary heap blocks of a modern machine.
    return 1u << 30;
}

std::uint8_t* allocate_page() { return new (std::nothrow) std::uint8_t[display_bytes]; }

void release_page(std::uint8_t* block) { delete[] block; }

void page_address(const std::uint8_t* block, std::uint32_t& segment, std::uint32_t& offset) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    segment = static_cast<std::uint32_t>(address >> 4);
    offset = static_cast<std::uint32_t>(address & 15);
}
