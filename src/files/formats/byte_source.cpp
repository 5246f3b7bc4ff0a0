// Byte sources over memory or an open file, and whole-file writing.
#include "files/formats/byte_source.h"

#include <algorithm>
#include <cstring>

namespace {
// Serves bytes by offset or in sequence from memory or an open file, with source.file == no_file
// meaning memory. A stream draws on its source through refill_stream, which points straight into
// memory or fills a block by source_read. Platform errors wait in file_status(), so it is called
// around file operations to keep one operation's error from being blamed on the next.
constexpr std::size_t stream_block = 64000;
}

byte_source memory_source(std::span<const std::uint8_t> bytes) {
    byte_source source;
    source.memory = bytes;
    // length has 32 bits, so bytes of a longer span past UINT32_MAX are out of reach.
    source.length = bytes.size() > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(bytes.size());
    return source;
}

bool open_source(const char* name, byte_source& source) {
    file_status();
    source = byte_source{};
    source.file = open_existing(name);
    if (source.file == no_file) {
        file_status();
        return false;
    }
    source.length = file_length(source.file);
    // The result is still true here: the file is open and the caller has to close it.
    if (file_status() != 0) source.failed = true;
    return true;
}

void close_source(byte_source& source) {
    if (source.file != no_file) file_close(source.file);
    file_status();
    // length keeps its value, so source must not be read after this: no_file would make it pass
    // for memory.
    source.file = no_file;
}

format_result read_whole_file(const char* name, std::vector<std::uint8_t>& bytes) {
    return decode_named_file(name, [&](byte_source& source) {
        bytes.resize(source.length);
        bool complete = !source.failed && source_read_exact(source, 0, bytes.data(), bytes.size());
        return complete ? format_result::loaded : format_result::read_failed;
    });
}

std::size_t source_read(byte_source& source, std::uint64_t offset, std::uint8_t* out, std::size_t n) {
    // Tested first so that the subtraction below cannot wrap. With length 100, offset 90 and n 20,
    // count becomes 10.
    if (offset >= source.length) return 0;
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, source.length - offset));
    // Nothing to copy: out may be the null data() of an empty vector.
    if (count == 0) return 0;
    if (source.file == no_file) {
        std::memcpy(out, source.memory.data() + offset, count);
        return count;
    }
    seek_to(source.file, static_cast<std::uint32_t>(offset));
    std::size_t got = read_block_counted(source.file, out, count);
    // count already stops at the end of the source, so fewer bytes here mean a failed read.
    if (file_status() != 0 || got != count) source.failed = true;
    return got;
}

bool source_read_exact(byte_source& source, std::uint64_t offset, std::uint8_t* out, std::size_t n) {
    return source_read(source, offset, out, n) == n;
}

byte_stream stream_from(byte_source& source, std::uint64_t offset, std::uint64_t end) {
    byte_stream stream;
    // The stream keeps a pointer, so source must outlive it and stay in place.
    stream.source = &source;
    stream.next_offset = offset;
    stream.end = std::min<std::uint64_t>(end, source.length);
    return stream;
}

bool refill_stream(byte_stream& stream) {
    const std::uint64_t left = stream.next_offset >= stream.end ? 0 : stream.end - stream.next_offset;
    std::size_t got = 0;
    if (left > 0 && stream.source->file == no_file) {
        // Memory is one block, read where it lies.
        stream.bytes = stream.source->memory.data() + stream.next_offset;
        got = static_cast<std::size_t>(left);
    } else if (left > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(stream_block, left));
        stream.block.resize(want);
        got = source_read(*stream.source, stream.next_offset, stream.block.data(), want);
        stream.bytes = stream.block.data();
    }
    stream.size = got;
    // A file of 150000 bytes comes as blocks of 64000, 64000 and 22000. At the end size and
    // position are both 0, so a further call lands here again and returns false.
    stream.next_offset += got;
    stream.position = 0;
    return got > 0;
}

bool stream_bytes(byte_stream& stream, std::uint8_t* out, std::size_t n) {
    while (n > 0) {
        // A request may span several blocks; on false, out already holds the bytes that came
        // before the end.
        if (stream.position == stream.size && !refill_stream(stream)) return false;
        const std::size_t take = std::min(n, stream.size - stream.position);
        std::memcpy(out, stream.bytes + stream.position, take);
        stream.position += take;
        out += take;
        n -= take;
    }
    return true;
}

format_result write_file_bytes(const char* name, std::span<const std::uint8_t> bytes) {
    file_status();
    file_id file = create_file(name);
    if (file == no_file) {
        file_status();
        return format_result::cannot_create;
    }
    write_block(file, bytes.data(), bytes.size());
    bool failed = file_status() != 0;
    file_close(file);   // renames the new file over the old one only when complete
    // file_status() stands first because || would skip it after a failed write and leave its
    // status pending.
    failed = file_status() != 0 || failed;
    return failed ? format_result::write_failed : format_result::created;
}
