// Bytes of a picture file, held in memory or read from an open file, for
// decoders that serve both the program (files) and the converter, tests and
// fuzzers (byte buffers). Also the helpers every reader and writer shares:
// opening a source by name, writing a whole encoded file, little-endian
// fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/formats/format_result.h"
#include "platform/platform.h"

struct byte_source {
    std::span<const std::uint8_t> memory;   // used when file is no_file
    file_id file = no_file;
    std::uint32_t length = 0;
    bool failed = false;                    // a read of the file failed
};

byte_source memory_source(std::span<const std::uint8_t> bytes);

// Opens name for reading; false (and no file open) when it cannot be opened.
// Any stale pending file status is taken first.
bool open_source(const char* name, byte_source& source);
void close_source(byte_source& source);

// Opens name, runs decode(source) on it and closes it again:
// cannot_open when the file cannot be opened, else what decode found.
template <typename Decode>
format_result decode_named_file(const char* name, Decode decode) {
    byte_source source;
    if (!open_source(name, source)) return format_result::cannot_open;
    format_result result = decode(source);
    close_source(source);
    return result;
}

// The whole of a file in one read: loaded, cannot_open, or read_failed.
format_result read_whole_file(const char* name, std::vector<std::uint8_t>& bytes);

// Copies up to n bytes from offset into out; returns how many (fewer at the
// end of the source). A failed file read sets source.failed.
std::size_t source_read(byte_source& source, std::uint64_t offset, std::uint8_t* out, std::size_t n);

// True when all n bytes at offset were read.
bool source_read_exact(byte_source& source, std::uint64_t offset, std::uint8_t* out, std::size_t n);

// Sequential reading up to an end offset: a file in blocks of up to 64000
// bytes, memory as one block that is the memory itself. A decoder may work on
// bytes[position..size) directly and move position on.
struct byte_stream {
    byte_source* source = nullptr;
    std::uint64_t next_offset = 0;   // of the byte after the block
    std::uint64_t end = 0;
    const std::uint8_t* bytes = nullptr;   // the current block
    std::size_t size = 0;
    std::size_t position = 0;
    std::vector<std::uint8_t> block;   // what was read of a file
};

byte_stream stream_from(byte_source& source, std::uint64_t offset, std::uint64_t end = UINT64_MAX);

// Takes the next block; false at the end (of the source, or the given end).
bool refill_stream(byte_stream& stream);

// The next byte; false at the end.
inline bool stream_byte(byte_stream& stream, std::uint8_t& byte) {
    if (stream.position == stream.size && !refill_stream(stream)) return false;
    byte = stream.bytes[stream.position++];
    return true;
}

// The next n bytes; false when the end comes first.
bool stream_bytes(byte_stream& stream, std::uint8_t* out, std::size_t n);

// Creates name and writes bytes to it through the safe-saving file
// services: created, cannot_create, or write_failed (the old file kept).
format_result write_file_bytes(const char* name, std::span<const std::uint8_t> bytes);

inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put_le16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_le16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put_le16(out, static_cast<std::uint16_t>(v >> 16));
}
