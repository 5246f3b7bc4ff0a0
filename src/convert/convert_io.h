// Whole files in and out, as a command-line tool takes them: names exactly
// as given, "-" for standard input or output, and the system's own reason
// for every failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The most of an input that is read: far more than any picture of 320x200
// needs, and a larger input (a device that never ends, a stray huge file)
// is refused before it exhausts memory.
constexpr std::size_t max_input_bytes = std::size_t {256} << 20;

enum class input_result {
    read,
    failed,      // the reason ("No such file or directory", "Is a directory", ...) is in why
    too_large,   // more than max_input_bytes: nothing more was read
};

// The whole input, from a file or from standard input ("-").
input_result read_input_bytes(const std::string& name, std::vector<std::uint8_t>& bytes, std::string& why);

// Writes bytes to name, or to standard output for "-". A file is written
// beside its target (the file a chain of symbolic links ends in, created
// when the last link names nothing; the links stay) and renamed over it
// only when complete, so a failure leaves the old file as it was; a target
// without any write permission is refused. A device or a pipe (/dev/null, a
// FIFO) is written directly; a loop of links is refused. False with the
// reason in why; cannot_create tells whether the file could not even be
// started.
bool write_output_bytes(const std::string& name, std::span<const std::uint8_t> bytes, std::string& why,
                        bool& cannot_create);
