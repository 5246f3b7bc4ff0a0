// PNG with stb_image and stb_image_write, for the build that has no libpng
// (the browser's): the files, pictures and results of the libpng encoder
// and decoder in png_format.cpp, as png_format.h describes them; tests hold
// the two side by side.
//
// stb_image_write writes grey, RGB and RGBA pictures only. An 8-bit grey
// picture is, byte for byte, rows, filters and all, what an 8-bit indexed
// one is: the indexes are written as grey, and the file is then made an
// indexed one, its colour type changed in IHDR and PLTE put after IHDR.
//
// stb_image skips the checksums that libpng checks, so the chunks are walked
// here first: a critical chunk with a wrong CRC, a chunk past the end, a
// critical chunk before IHDR or no IEND make the file damaged, as they do
// for libpng; ancillary chunks before IHDR, which libpng passes over and
// stb_image refuses, are left out of what stb_image is given. stb_image also
// gives an indexed picture through its palette; to keep the indexes it is
// handed the file with a palette whose entry k is (k, 0, 0), so each pixel's
// red component is its index, and the file's own palette is taken from the
// file.
#include <algorithm>
#include <cstring>

#include "files/formats/palette_file.h"
#include "files/formats/png_format.h"
#include "files/formats/png_pictures.h"
#include "stb_image.h"
#include "stb_image_write.h"

namespace {

constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t max_dimension = 65535;
constexpr int indexed_colour_type = 3;

std::uint32_t big_endian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void put_big_endian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC-32 of PNG chunks.
std::uint32_t crc_of(const std::uint8_t* bytes, std::size_t n) {
    static std::uint32_t table[256];
    if (table[1] == 0) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

struct chunk_walk {
    std::size_t header_at = 0;       // where the IHDR chunk begins
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::size_t palette_at = 0;      // where the PLTE chunk begins (its length field), 0 for none
    std::uint32_t palette_bytes = 0;
};

// Walks the chunks from the signature to IEND; false (and why) for a file
// that libpng would find damaged in its chunk structure.
bool walk_chunks(std::span<const std::uint8_t> bytes, chunk_walk& walk, std::string& why) {
    std::size_t at = sizeof png_signature;
    for (;;) {
        if (bytes.size() - at < 12) {
            why = "the file ends early";
            return false;
        }
        const std::uint32_t length = big_endian(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) {
            why = "the file ends early";
            return false;
        }
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && crc_of(type, length + 4) != big_endian(type + 4 + length)) {
            why = "CRC error";
            return false;
        }
        const bool is_ihdr = std::memcmp(type, "IHDR", 4) == 0;
        const bool before_ihdr = walk.header_at == 0;
        if (before_ihdr != is_ihdr && (critical || is_ihdr)) {
            why = before_ihdr ? "IHDR missing or not first" : "IHDR twice";
            return false;
        }
        if (is_ihdr && length != 13) {
            why = "IHDR of a wrong length";
            return false;
        }
        if (is_ihdr) {
            walk.header_at = at;
            walk.width = big_endian(type + 4);
            walk.height = big_endian(type + 8);
            walk.bit_depth = type[12];
            walk.colour_type = type[13];
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            walk.palette_at = at;
            walk.palette_bytes = length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + length;
    }
}

// The file as stb_image is given it: from IHDR on, and with the PLTE chunk
// (when there is one) replaced by the index palette, entry k (k, 0, 0), in
// an indexed picture, or left out in another, where libpng passes over it.
std::vector<std::uint8_t> for_stb_image(std::span<const std::uint8_t> bytes, const chunk_walk& walk, bool indexed) {
    std::vector<std::uint8_t> out(png_signature, png_signature + sizeof png_signature);
    const auto from = [&](std::size_t at) { return bytes.begin() + static_cast<std::ptrdiff_t>(at); };
    if (walk.palette_at == 0) {
        out.insert(out.end(), from(walk.header_at), bytes.end());
        return out;
    }
    out.insert(out.end(), from(walk.header_at), from(walk.palette_at));
    if (indexed) {
        const std::size_t start = out.size();
        put_big_endian(out, 3 * 256);
        out.insert(out.end(), {'P', 'L', 'T', 'E'});
        for (int k = 0; k < 256; ++k) out.insert(out.end(), {static_cast<std::uint8_t>(k), 0, 0});
        put_big_endian(out, crc_of(out.data() + start + 4, 4 + 3 * 256));
    }
    out.insert(out.end(), from(walk.palette_at + 12 + walk.palette_bytes), bytes.end());
    return out;
}

void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(const indexed_picture& picture) {
    std::vector<std::uint8_t> grey;
    if (picture.width <= 0 || picture.height <= 0 ||
        !stbi_write_png_to_func(append_bytes, &grey, picture.width, picture.height, 1, picture.pixels.data(),
                                picture.width))
        return {};
    // The signature, then IHDR: length, type, width, height, bit depth, colour type.
    constexpr std::size_t header_at = sizeof png_signature;
    constexpr std::size_t header_end = header_at + 12 + 13;
    if (grey.size() < header_end || std::memcmp(&grey[header_at + 4], "IHDR", 4) != 0) return {};
    grey[header_at + 8 + 9] = indexed_colour_type;
    std::vector<std::uint8_t> out(grey.begin(), grey.begin() + header_end - 4);
    put_big_endian(out, crc_of(&out[header_at + 4], 4 + 13));
    const std::size_t palette_at = out.size();
    put_big_endian(out, 3 * 256);
    out.insert(out.end(), {'P', 'L', 'T', 'E'});
    for (std::uint8_t component : picture.palette) out.push_back(widened_component(component));
    put_big_endian(out, crc_of(&out[palette_at + 4], 4 + 3 * 256));
    out.insert(out.end(), grey.begin() + header_end, grey.end());
    return out;
}

bool is_png(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof png_signature && std::memcmp(bytes.data(), png_signature, sizeof png_signature) == 0;
}

png_result decode_png(std::span<const std::uint8_t> bytes, indexed_picture& picture, std::string& why) {
    why.clear();
    chunk_walk walk;
    if (!is_png(bytes)) {
        why = "not a PNG file";
        return png_result::damaged;
    }
    if (!walk_chunks(bytes, walk, why)) return png_result::damaged;
    if (walk.width == 0 || walk.height == 0 || walk.width > max_dimension || walk.height > max_dimension) {
        why = "image size out of range";
        return png_result::damaged;
    }
    if (std::uint64_t(walk.width) * walk.height > max_png_pixels) return png_result::too_large;
    const bool indexed = walk.colour_type == indexed_colour_type;
    if (indexed && walk.palette_at == 0) {
        why = "missing PLTE";
        return png_result::damaged;
    }
    if (indexed && (walk.palette_bytes == 0 || walk.palette_bytes % 3 != 0 || walk.palette_bytes > 3 * 256)) {
        why = "invalid PLTE";
        return png_result::damaged;
    }
    // Most files go to stb_image as they are.
    std::vector<std::uint8_t> rewritten;
    const bool as_they_are = walk.header_at == sizeof png_signature && walk.palette_at == 0;
    if (!as_they_are) rewritten = for_stb_image(bytes, walk, indexed);
    const std::span<const std::uint8_t> input = as_they_are ? bytes : std::span<const std::uint8_t>(rewritten);
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(input.data(), static_cast<int>(input.size()), &width, &height, &channels, 3);
    if (rgb == nullptr) {
        why = stbi_failure_reason();
        return png_result::damaged;
    }
    indexed_picture result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bool numbered = true;
    if (indexed) {
        for (std::size_t i = 0; i < result.pixels.size(); ++i) result.pixels[i] = rgb[3 * i];
        // Entries past what the bit depth can index are dropped, as libpng does.
        const std::uint8_t* colours = bytes.data() + walk.palette_at + 8;
        const std::uint32_t entries = std::min(walk.palette_bytes / 3, 1u << std::min(walk.bit_depth, 8));
        for (std::uint32_t k = 0; k < entries; ++k)
            for (int c = 0; c < 3; ++c) result.palette[3 * k + c] = colours[3 * k + c] >> 2;
    } else {
        numbered = number_rgb_colours(rgb, 3 * static_cast<std::size_t>(width), result);
    }
    stbi_image_free(rgb);
    if (!numbered) return png_result::too_many_colours;
    picture = std::move(result);
    return png_result::decoded;
}
