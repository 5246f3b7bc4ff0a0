// kurel-convert IN OUT: converts a picture between the formats the paint
// program knows and PNG. IN is read by its first bytes, as the program's
// open command classifies files (then PNG by its signature); OUT is written
// by its extension.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convert/png_codec.h"
#include "files/formats/bmp_format.h"
#include "files/formats/byte_source.h"
#include "files/formats/palette_file.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "files/formats/picture_type.h"

namespace {

constexpr const char* usage_text =
    "usage: kurel-convert IN OUT\n"
    "Converts a picture. IN is read by its first bytes: K38, KR3, BIT, BMP (8-bit), PCX (8-bit),\n"
    "PNG (at most 256 colours), or RAW for anything else. OUT is written by its extension:\n"
    ".k38 .kr3 .raw .pcx .bmp .png .pal (the 768-byte palette), in any letter case.\n"
    "Pictures larger than 320x200 are cut to their top-left part, with a warning.\n"
    "Exit codes: 0 done, 1 the conversion failed (one line on standard error says why), 2 wrong usage.\n";

enum class output_format { k38, kr3, raw, pcx, bmp, png, pal, unknown };

output_format format_of(const std::string& name) {
    std::size_t dot = name.find_last_of('.');
    std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return output_format::unknown;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const struct { const char* ext; output_format format; } table[] = {
        {"k38", output_format::k38}, {"kr3", output_format::kr3}, {"raw", output_format::raw},
        {"pcx", output_format::pcx}, {"bmp", output_format::bmp}, {"png", output_format::png},
        {"pal", output_format::pal},
    };
    for (const auto& entry : table)
        if (ext == entry.ext) return entry.format;
    return output_format::unknown;
}

int fail(const std::string& name, const char* why) {
    std::fprintf(stderr, "kurel-convert: %s: %s\n", name.c_str(), why);
    return 1;
}

void warn_too_big(const std::string& name) {
    std::fprintf(stderr, "kurel-convert: warning: %s: too big, cut to its top-left 320x200 part\n", name.c_str());
}

const char* reader_failure(format_result result) {
    switch (result) {
    case format_result::cannot_open: return "cannot open the file";
    case format_result::read_failed: return "error reading the file: it is too short";
    default: return "not a valid file of its format";
    }
}

// The whole file when it is a PNG; an empty vector for any other file.
bool read_if_png(const std::string& name, std::vector<std::uint8_t>& bytes) {
    byte_source source;
    if (!open_source(name.c_str(), source)) return false;
    bytes.resize(8);
    if (source_read(source, 0, bytes.data(), 8) == 8 && is_png(bytes)) {
        bytes.resize(source.length);
        bytes.resize(source_read(source, 0, bytes.data(), bytes.size()));
    } else {
        bytes.clear();
    }
    bool ok = !source.failed;
    close_source(source);
    return ok;
}

// Reads IN into picture: 320x200 for every format but BIT (its rectangle);
// PNG pictures are placed at the top left of a 320x200 picture of index 0.
// cut tells whether the picture was larger and lost its right or bottom part.
int read_input(const std::string& name, indexed_picture& picture, bool& cut) {
    cut = false;
    picture.width = page_width;
    picture.height = page_height;
    picture.pixels.assign(page_bytes, 0);
    page_handle page = picture.pixels.data();
    picture_type type = detect_picture_type(name.c_str());
    format_result result = format_result::loaded;
    switch (type) {
    case picture_type::cannot_open: return fail(name, "cannot open the file");
    case picture_type::kr3: result = read_kr3(name.c_str(), page, picture.palette); break;
    case picture_type::k38:
        result = read_k38(name.c_str(), page, picture.palette);
        if (result == format_result::not_this_format) return fail(name, "not a valid k38 file");
        break;
    case picture_type::bit: {
        clipboard_extent extent;
        result = read_bit(name.c_str(), page, picture.palette, extent);
        if (result == format_result::not_this_format) return fail(name, "invalid bitmap (bit) file");
        if (result == format_result::loaded) {
            // The rectangle alone: its rows sit at the top left of the page.
            std::vector<std::uint8_t> rectangle;
            for (int y = 0; y <= extent.last_row; ++y)
                rectangle.insert(rectangle.end(), page + y * page_width, page + y * page_width + extent.width);
            picture.width = extent.width;
            picture.height = extent.last_row + 1;
            picture.pixels = std::move(rectangle);
        }
        break;
    }
    case picture_type::pcx: {
        pcx_probe probe;
        result = probe_pcx(name.c_str(), probe);
        if (result == format_result::loaded && !probe.palette_marker) return fail(name, "not an 8-bit image");
        if (result == format_result::loaded) result = read_pcx(name.c_str(), page, picture.palette, probe);
        // The program's own message waits for xmax > 320; any picture wider
        // or taller than the page loses something, so the warning says so.
        const pcx_header& h = probe.header;
        cut = result == format_result::loaded &&
              (h.xmax - h.xmin + 1 > page_width || h.ymax - h.ymin + 1 > page_height);
        break;
    }
    case picture_type::bmp: {
        bmp_probe probe;
        result = probe_bmp(name.c_str(), probe);
        if (result == format_result::not_this_format) return fail(name, "invalid bmp file");
        if (result == format_result::loaded && !probe.header_fields && !probe.size_test_passed)
            return fail(name, "not an 8-bit bmp");
        if (result == format_result::loaded && probe.too_large) return fail(name, "too large");
        if (result == format_result::loaded) result = read_bmp(name.c_str(), page, picture.palette, probe);
        if (result == format_result::not_this_format) return fail(name, "invalid bmp file");
        cut = result == format_result::loaded && probe.too_big;
        break;
    }
    case picture_type::raw: {
        std::vector<std::uint8_t> bytes;
        if (!read_if_png(name, bytes)) return fail(name, "cannot open the file");
        if (bytes.empty()) {
            result = read_raw(name.c_str(), page, picture.palette);
            break;
        }
        indexed_picture png;
        std::string error;
        if (!decode_png(bytes, png, error)) return fail(name, error.c_str());
        cut = png.width > page_width || png.height > page_height;
        for (int y = 0; y < png.height && y < page_height; ++y)
            for (int x = 0; x < png.width && x < page_width; ++x)
                page[y * page_width + x] = png.pixels[static_cast<std::size_t>(y) * png.width + x];
        picture.palette = png.palette;
        break;
    }
    }
    if (result != format_result::loaded) return fail(name, reader_failure(result));
    return 0;
}

// The picture on a 320x200 page, for the formats that always hold one.
std::vector<std::uint8_t> as_page(const indexed_picture& picture) {
    std::vector<std::uint8_t> page(page_bytes, 0);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(page.data() + y * page_width, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                    static_cast<std::size_t>(picture.width));
    return page;
}

int write_output(const std::string& name, output_format format, const indexed_picture& picture) {
    const std::vector<std::uint8_t> page = as_page(picture);
    std::vector<std::uint8_t> bytes;
    switch (format) {
    case output_format::k38: bytes = encode_k38(page.data(), picture.palette); break;
    case output_format::kr3: bytes = encode_kr3(page.data(), picture.palette); break;
    case output_format::raw: bytes = encode_raw(page.data(), picture.palette); break;
    case output_format::pcx: bytes = encode_pcx(page.data(), picture.palette); break;
    case output_format::bmp: bytes = encode_bmp(page.data(), picture.width, picture.height, picture.palette); break;
    case output_format::png: bytes = encode_png(picture); break;
    case output_format::pal: bytes.assign(picture.palette.begin(), picture.palette.end()); break;
    case output_format::unknown: break;
    }
    switch (write_file_bytes(name.c_str(), bytes)) {
    case format_result::created: return 0;
    case format_result::cannot_create: return fail(name, "cannot create the file");
    default: return fail(name, "error writing to the file");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
        std::fputs(usage_text, stderr);
        return 2;
    }
    const std::string& in = args[0];
    const std::string& out = args[1];
    output_format format = format_of(out);
    if (format == output_format::unknown) {
        std::fprintf(stderr, "kurel-convert: %s: unknown output extension (use .k38 .kr3 .raw .pcx .bmp .png .pal)\n",
                     out.c_str());
        return 2;
    }
    indexed_picture picture;
    bool cut = false;
    if (int status = read_input(in, picture, cut); status != 0) return status;
    if (int status = write_output(out, format, picture); status != 0) return status;
    // Only after success, so that a failure stays one line.
    if (cut) warn_too_big(in);
    return 0;
}
