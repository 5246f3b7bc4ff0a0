// The PNG decoders' shared parts: the PNG test, the walk over the chunks, the
// budget, the colour numbering of grey and RGB pictures, the unused entries.
#include "files/formats/png_pictures.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks a PNG by walking its chunks once, inflating nothing, and notes its header and palette in
// a png_layout. From that layout the size functions work out in 64-bit arithmetic how many rows
// and bytes decoding takes, so that the budget can be tested before a decoder allocates its
// buffers. They count on a walk that succeeded, because it bounds the width, height and depth they
// compute with. The remaining code serves decoded pictures: it turns RGB pixels into colour
// numbers with a palette, then fills the palette from the first unused entry.
constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// An entry is the CRC register after eight single-bit steps from that byte value, with the
// reflected polynomial EDB88320h, so that crc_update can take a byte at a time. Entry 128, for
// example, shifts down to 1 in seven steps and becomes EDB88320h in the eighth.
struct crc_table {
    std::uint32_t entries[256];
    crc_table() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
    }
};

// The running CRC before its final inversion.
std::uint32_t crc_update(std::uint32_t crc, const std::uint8_t* bytes, std::size_t n) {
    static const crc_table table;
    for (std::size_t i = 0; i < n; ++i) crc = table.entries[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int channels_of(int colour_type) {
    switch (colour_type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// The IHDR fields libpng accepts.
bool header_fields_valid(const std::uint8_t* fields) {
    const std::uint32_t width = be32(fields), height = be32(fields + 4);
    const int depth = fields[8], colour = fields[9];
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
    if (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6) return false;
    // Only grey (0) may have any of the depths. Indexed stops at 8 bits; RGB (2), grey with alpha
    // (4) and RGBA (6) need 8 or 16.
    if ((colour == png_indexed_colour_type && depth > 8) || ((colour & 2) != 0 && colour != 3 && depth < 8) ||
        (colour == 4 && depth < 8))
        return false;
    return fields[10] == 0 && fields[11] == 0 && fields[12] <= 1;
}

// Pixels are packed and the row is rounded up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8
// = 2. The filter byte is not counted; callers add 1 for it.
std::uint64_t row_bytes(std::uint64_t width, const png_layout& layout) {
    return (width * static_cast<std::uint64_t>(channels_of(layout.colour_type) * layout.bit_depth) + 7) / 8;
}

}  // namespace

std::uint32_t png_crc(const std::uint8_t* bytes, std::size_t n) { return crc_update(0xFFFFFFFFu, bytes, n) ^ 0xFFFFFFFFu; }

bool is_png(std::span<const std::uint8_t> first_bytes) {
    if (first_bytes.size() < png_header_bytes) return false;
    const std::uint8_t* p = first_bytes.data();
    // The CRC covers the chunk type and its 13 bytes of fields, 17 from offset 12, and is stored
    // right after them at offset 29. The length field at offset 8 is outside it.
    return std::memcmp(p, png_signature, sizeof png_signature) == 0 && be32(p + 8) == 13 &&
           std::memcmp(p + 12, "IHDR", 4) == 0 && png_crc(p + 12, 17) == be32(p + 29);
}

bool walk_png_chunks(byte_source& source, png_layout& layout, std::string& why, png_gathered* gathered) {
    layout = png_layout{};
    std::vector<std::uint8_t>* image_data = gathered != nullptr ? &gathered->data : nullptr;
    // This replaces the contents, not the object, so image_data still points at gathered->data,
    // and results of an earlier walk are gone.
    if (gathered != nullptr) *gathered = png_gathered{};
    byte_stream stream = stream_from(source, 0);
    std::uint8_t head[png_header_bytes];
    // Reading the header leaves the stream just past the IHDR chunk, where the loop below expects
    // the next chunk's length.
    if (!stream_bytes(stream, head, sizeof head) || !is_png(head)) {
        why = "no PNG signature and IHDR chunk";
        return false;
    }
    if (!header_fields_valid(head + 16)) {
        why = "invalid IHDR";
        return false;
    }
    layout.width = be32(head + 16);
    layout.height = be32(head + 20);
    layout.bit_depth = head[24];
    layout.colour_type = head[25];
    layout.interlaced = head[28] == 1;
    const bool indexed = layout.colour_type == png_indexed_colour_type;
    bool seen_data = false;    // an IDAT chunk
    bool data_ended = false;   // a chunk other than IDAT after the IDAT chunks
    for (;;) {
        std::uint8_t header[8];
        if (!stream_bytes(stream, header, sizeof header)) {
            why = "the file ends early";
            return false;
        }
        const std::uint32_t length = be32(header);
        const std::uint8_t* type = header + 4;
        if (length > 0x7FFFFFFFu) {
            why = "chunk length out of range";
            return false;
        }
        if (!is_letter(type[0]) || !is_letter(type[1]) || !is_letter(type[2]) || !is_letter(type[3])) {
            why = "invalid chunk type";
            return false;
        }
        // Bit 20h makes a letter lower case; a lower-case first letter marks a chunk that a
        // decoder may pass over.
        const bool critical = (type[0] & 0x20) == 0;
        const bool is_idat = std::memcmp(type, "IDAT", 4) == 0;
        const bool is_plte = std::memcmp(type, "PLTE", 4) == 0;
        const bool gather = image_data != nullptr && is_idat && !data_ended &&
                            gathered->chunk_starts.size() < png_gathered_chunks;
        // The start is the size before this chunk's bytes are appended, so the first is 0. An
        // empty chunk would repeat its successor's start, and one arriving after the data is full
        // has no bytes there to point at.
        if (gather && length > 0 && image_data->size() < png_gathered_bytes)
            gathered->chunk_starts.push_back(static_cast<std::uint32_t>(image_data->size()));
        std::uint32_t crc = crc_update(0xFFFFFFFFu, type, 4);
        for (std::uint32_t done = 0; done < length;) {
            // The chunk is taken in pieces as the stream's buffer fills, so a large declared
            // length costs no memory by itself, and a length beyond the end of the file fails
            // here.
            if (stream.position == stream.size && !refill_stream(stream)) {
                why = "the file ends early";
                return false;
            }
            const auto take = static_cast<std::uint32_t>(std::min<std::size_t>(length - done, stream.size - stream.position));
            const std::uint8_t* bytes = stream.bytes + stream.position;
            crc = crc_update(crc, bytes, take);
            if (gather && image_data->size() < png_gathered_bytes)
                image_data->insert(image_data->end(), bytes,
                                   bytes + std::min<std::size_t>(take, png_gathered_bytes - image_data->size()));
            // A PLTE chunk can be split between refills, so done is also the offset to copy to.
            // has_palette is still false during the first PLTE, and a second one cannot overwrite
            // its entries.
            if (is_plte && !layout.has_palette && done < sizeof layout.palette)
                std::memcpy(layout.palette + done, bytes, std::min<std::size_t>(take, sizeof layout.palette - done));
            stream.position += take;
            done += take;
        }
        std::uint8_t stored_crc[4];
        if (!stream_bytes(stream, stored_crc, sizeof stored_crc)) {
            why = "the file ends early";
            return false;
        }
        // crc still lacks its final inversion, applied here. A mismatch in a chunk that is not
        // critical is passed over.
        if (critical && (crc ^ 0xFFFFFFFFu) != be32(stored_crc)) {
            why = "CRC error";
            return false;
        }
        // The leading IHDR was consumed with the signature, so one met in the loop is a second.
        if (std::memcmp(type, "IHDR", 4) == 0) {
            why = "IHDR twice";
            return false;
        }
        if (is_plte) {
            if (layout.has_palette) {
                why = "PLTE twice";
                return false;
            }
            // After the image data libpng passes over it; there it is too
            // late for an indexed picture, refused at its first IDAT.
            if (!seen_data) {
                layout.has_palette = true;
                layout.palette_bytes = length;
                // A colour picture passes over a palette of a wrong length,
                // except an empty one, as libpng does.
                const bool colour = layout.colour_type == 2 || layout.colour_type == 6;
                if ((indexed && (length == 0 || length % 3 != 0 || length > 3 * 256)) || (colour && length == 0)) {
                    why = "invalid PLTE";
                    return false;
                }
            }
        } else if (is_idat) {
            if (indexed && !layout.has_palette) {
                why = "missing PLTE";
                return false;
            }
            seen_data = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (!seen_data) {
                why = "no image data";
                return false;
            }
            // The one successful way out; bytes after IEND are not examined.
            return true;
        } else if (critical) {
            why = "unknown critical chunk";
            return false;
        }
        // From here on later IDAT chunks are still checked, but no longer gathered.
        if (seen_data && !is_idat) data_ended = true;
    }
}

std::uint32_t png_rows_needed(const png_layout& layout) {
    return layout.interlaced ? layout.height : std::min<std::uint32_t>(layout.height, page_height);
}

namespace {

// Adam7: (x start, y start, x step, y step) of each pass.
constexpr int adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// The columns and rows of a pass.
std::uint64_t pass_columns(const png_layout& layout, const int* pass) {
    // The distance from the pass's first column, divided by its step and rounded up. With width 5
    // the second pass (start 4, step 8) has (5 - 4 + 7) / 8 = 1 column; with width 4 it has none,
    // and the test keeps the unsigned subtraction from wrapping.
    return layout.width > std::uint32_t(pass[0]) ? (layout.width - pass[0] + pass[2] - 1) / pass[2] : 0;
}
std::uint64_t pass_rows(const png_layout& layout, const int* pass) {
    return layout.height > std::uint32_t(pass[1]) ? (layout.height - pass[1] + pass[3] - 1) / pass[3] : 0;
}

}  // namespace

std::uint64_t png_data_bytes(const png_layout& layout) {
    if (!layout.interlaced) return png_rows_needed(layout) * (1 + row_bytes(layout.width, layout));
    std::uint64_t total = 0;
    // A pass without columns has no rows in the data, not even filter bytes, so it must be
    // skipped. In a 1x1 picture the sixth pass would otherwise add a byte for its one row.
    for (const auto& pass : adam7)
        if (pass_columns(layout, pass) > 0) total += pass_rows(layout, pass) * (1 + row_bytes(pass_columns(layout, pass), layout));
    return total;
}

std::uint64_t png_last_row_bytes(const png_layout& layout) {
    if (!layout.interlaced) return 1 + row_bytes(layout.width, layout);
    std::uint64_t last = 0;
    // The last pass holding any pixels decides. An 8-bit indexed picture 8 wide and 1 high has no
    // rows in the seventh pass, so the sixth counts: 4 columns and the filter byte, 5 bytes.
    for (const auto& pass : adam7)
        if (pass_columns(layout, pass) > 0 && pass_rows(layout, pass) > 0) last = 1 + row_bytes(pass_columns(layout, pass), layout);
    return last;
}

// Neither limit implies the other: 16-bit RGBA takes 8 bytes a pixel and meets the byte limit at
// about half the pixel limit, while 1-bit pictures meet the pixel limit first.
bool png_too_big_to_open(const png_layout& layout) {
    return std::uint64_t(layout.width) * png_rows_needed(layout) > png_budget_pixels ||
           png_data_bytes(layout) > png_budget_bytes;
}

namespace {

// The colours of a picture numbered in order of first appearance, at most
// 256 of them: an open-addressed table of four times as many slots.
struct colour_numbers {
    static constexpr int slots = 1024;
    // The added 1 keeps black, colour 0, apart from an empty slot.
    std::uint32_t keys[slots] = {};   // colour + 1; 0 is an empty slot
    std::uint8_t numbers[slots] = {};
    int count = 0;
    std::uint32_t last_key = 0;       // pictures repeat the colour before, mostly
    int last_number = 0;

    // Multiplication wraps at 32 bits and the top ten bits are kept, which gives 0 to 1023. Colour
    // 1 lands in slot 632.
    static int slot_of(std::uint32_t rgb) { return static_cast<int>((rgb * 2654435761u) >> 22); }

    // The colour's number, or -1.
    int find(std::uint32_t rgb) {
        if (rgb + 1 == last_key) return last_number;
        for (int i = slot_of(rgb);; i = (i + 1) & (slots - 1)) {
            // Nothing is ever removed, so an empty slot ends the search. With at most 256 of the
            // 1024 slots taken there always is one, and the loop ends.
            if (keys[i] == 0) return -1;
            if (keys[i] == rgb + 1) {
                last_key = rgb + 1;
                return last_number = numbers[i];
            }
        }
    }

    // The caller must have found the colour missing and count below 256: a repeated colour would
    // get a second number, and number 256 would not fit the byte.
    int add(std::uint32_t rgb) {
        int i = slot_of(rgb);
        while (keys[i] != 0) i = (i + 1) & (slots - 1);
        keys[i] = rgb + 1;
        numbers[i] = static_cast<std::uint8_t>(count);
        return count++;
    }
};

}  // namespace

bool number_rgb_colours(const std::uint8_t* rgb, std::size_t row_bytes, indexed_picture& picture, int& used) {
    colour_numbers numbers;
    const auto width = static_cast<std::size_t>(picture.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = rgb + y * row_bytes + 3 * x;
            const std::uint32_t colour = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            int k = numbers.find(colour);
            if (k < 0) {
                // On the 257th colour the palette and some pixels are already written while used
                // is not, so the caller has to discard the picture.
                if (numbers.count == 256) return false;
                k = numbers.add(colour);
                picture.palette[3 * k] = p[0] >> 2;
                picture.palette[3 * k + 1] = p[1] >> 2;
                picture.palette[3 * k + 2] = p[2] >> 2;
            }
            // Pixels are stored without gaps, width to a row, whereas the source advances by
            // row_bytes.
            picture.pixels[y * width + x] = static_cast<std::uint8_t>(k);
        }
    used = numbers.count;
    return true;
}

void fill_unused_entries(palette_table& palette, int used) {
    const palette_table& defaults = builtin_palette(1);
    // Three components an entry: used = 16 starts at component 48, used = 256 copies nothing, and
    // a negative count is taken as 0.
    for (int k = std::max(used, 0) * 3; k < 768; ++k) palette[k] = defaults[k];
}
