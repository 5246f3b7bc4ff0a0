// Signatures of the picture formats that other tools read and this one does
// not. Each test is strict enough that a RAW picture, whose first bytes are
// any pixels at all, rarely passes it by chance.
#include "convert/foreign_formats.h"

#include <cstring>

#include "files/formats/byte_source.h"

namespace {

bool begins_with(std::span<const std::uint8_t> file, const char* magic, std::size_t n, std::size_t at = 0) {
    return file.size() >= at + n && std::memcmp(file.data() + at, magic, n) == 0;
}

bool is_blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// An icon directory: reserved 0, type 1, 1 to 255 images, the first one's
// reserved byte 0, and its image (a PNG or a bitmap header) inside the file.
bool is_icon(std::span<const std::uint8_t> file) {
    if (!begins_with(file, "\0\0\1\0", 4) || file.size() < 22) return false;
    const std::uint16_t count = le16(file.data() + 4);
    if (count == 0 || count > 255 || file[9] != 0) return false;
    const std::uint32_t size = le32(file.data() + 14), offset = le32(file.data() + 18);
    if (size < 8 || offset < 6u + 16u * count || offset > file.size() || size > file.size() - offset) return false;
    return begins_with(file, "\x89PNG", 4, offset) || begins_with(file, "\x28\0\0\0", 4, offset);
}

// The netpbm formats: "P1" to "P7", then white space.
const char* netpbm_format(std::span<const std::uint8_t> file) {
    if (file.size() < 3 || file[0] != 'P' || file[1] < '1' || file[1] > '7' || !is_blank(file[2])) return nullptr;
    switch (file[1]) {
        case '1':
        case '4': return "a netpbm PBM picture";
        case '2':
        case '5': return "a netpbm PGM picture";
        case '7': return "a netpbm PAM picture";
        default: return "a netpbm PPM picture";
    }
}

}  // namespace

const char* foreign_format(std::span<const std::uint8_t> file) {
    if (begins_with(file, "\xFF\xD8\xFF", 3)) return "a JPEG picture";
    if (begins_with(file, "II*\0", 4) || begins_with(file, "MM\0*", 4) || begins_with(file, "II+\0", 4) ||
        begins_with(file, "MM\0+", 4))
        return "a TIFF picture";
    if (begins_with(file, "RIFF", 4) && begins_with(file, "WEBP", 4, 8)) return "a WebP picture";
    if (begins_with(file, "qoif", 4)) return "a QOI picture";
    if (begins_with(file, "FORM", 4) && (begins_with(file, "ILBM", 4, 8) || begins_with(file, "PBM ", 4, 8)))
        return "an ILBM/IFF picture";
    if (begins_with(file, "8BPS", 4)) return "a PSD picture";
    if (begins_with(file, "\0\0\0\x0CjP  \r\n\x87\n", 12) || begins_with(file, "\xFF\x4F\xFF\x51", 4))
        return "a JPEG 2000 picture";
    if (is_icon(file)) return "an ICO picture";
    return netpbm_format(file);
}
