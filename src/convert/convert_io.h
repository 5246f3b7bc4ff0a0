// Whole files in and out, as a command-line tool takes them: names exactly
// as given, "-" for standard input or output, and the system's own reason
// for every failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The whole input in one read; false with the reason ("No such file or
// directory", "Is a directory", ...) in why.
bool read_input_bytes(const std::string& name, std::vector<std::uint8_t>& bytes, std::string& why);

// Writes bytes to name, or to standard output for "-". A file is written
// beside its target (the file a symbolic link names) and renamed over it
// only when complete, so a failure leaves the old file as it was; a target
// without any write permission is refused. A device or a pipe (/dev/null, a
// FIFO) is written directly. False with the reason in why;
// cannot_create tells whether the file could not even be started.
bool write_output_bytes(const std::string& name, std::span<const std::uint8_t> bytes, std::string& why,
                        bool& cannot_create);
