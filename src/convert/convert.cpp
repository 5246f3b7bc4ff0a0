// kurel-convert [OPTIONS] IN OUT: converts a picture between the formats the
// paint program knows and PNG. IN is read by its first bytes, as the
// program's open command classifies files; OUT is written in the format its
// "FORMAT:" prefix or its extension names. "-" is standard input or output.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convert/convert_io.h"
#include "convert/foreign_formats.h"
#include "files/formats/bmp_format.h"
#include "files/formats/gif_format.h"
#include "files/formats/gif_writer.h"
#include "files/formats/palette_formats.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "files/formats/picture_type.h"
#include "files/formats/png_format.h"

namespace {

constexpr const char* usage_text =
    "usage: kurel-convert IN OUT\n"
    "Converts a picture. IN is read by its first bytes: K38, KR3, BIT, BMP (8-bit), PCX (8-bit),\n"
    "PNG (at most 256 colours), GIF (its first frame), or RAW for anything else. OUT is written by\n"
    "its extension: .k38 .kr3 .raw .pcx .bmp .png .gif .pal (the 768-byte palette), in any letter case.\n"
    "Palettes: IN may be a GIMP palette, JASC-PAL text, an Adobe colour table (.act), a hex list\n"
    "(.hex) or a .pal palette file; OUT .gpl .act .hex .pal or jasc:NAME.pal gives the palette of IN.\n"
    "Pictures larger than 320x200 are cut to their top-left part, with a warning.\n"
    "Exit codes: 0 done, 1 the conversion failed (one line on standard error says why), 2 wrong usage.\n"
    "IN may be - (standard input); OUT may be FORMAT:NAME (png:-, pcx:-, ...) to name the format,\n"
    "and - alone writes PNG to standard output. Options: --help, --version, -- (ends the options).\n";

constexpr const char* formats_read = "kurel-convert reads K38, KR3, BIT, RAW, PCX, BMP, PNG and GIF";

enum class output_format { k38, kr3, raw, pcx, bmp, png, pal, gif, gpl, jasc, act, hex, unknown };

output_format format_named(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const struct { const char* name; output_format format; } table[] = {
        {"k38", output_format::k38}, {"kr3", output_format::kr3}, {"raw", output_format::raw},
        {"pcx", output_format::pcx}, {"bmp", output_format::bmp}, {"png", output_format::png},
        {"pal", output_format::pal}, {"gif", output_format::gif}, {"gpl", output_format::gpl},
        {"jasc", output_format::jasc}, {"act", output_format::act}, {"hex", output_format::hex},
    };
    for (const auto& entry : table)
        if (name == entry.name) return entry.format;
    return output_format::unknown;
}

// OUT as "FORMAT:NAME" (a known format before the first ":"), "-" (PNG on
// standard output) or a name whose extension names the format.
output_format output_of(std::string& out) {
    if (out == "-") return output_format::png;
    std::size_t colon = out.find(':');
    if (colon != std::string::npos) {
        output_format format = format_named(out.substr(0, colon));
        if (format != output_format::unknown) {
            out.erase(0, colon + 1);
            return out.empty() ? output_format::unknown : format;
        }
    }
    std::size_t dot = out.find_last_of('.');
    std::size_t slash = out.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return output_format::unknown;
    return format_named(out.substr(dot + 1));
}

bool is_palette_output(output_format format) {
    return format == output_format::pal || format == output_format::gpl || format == output_format::jasc ||
           format == output_format::act || format == output_format::hex;
}

int fail(const std::string& name, const std::string& why) {
    std::fprintf(stderr, "kurel-convert: %s: %s\n", name.c_str(), why.c_str());
    return 1;
}

int usage_error(const std::string& what) {
    std::fprintf(stderr, "kurel-convert: %s (kurel-convert --help tells more)\n", what.c_str());
    return 2;
}

void warn_too_big(const std::string& name) {
    std::fprintf(stderr, "kurel-convert: warning: %s: too big, cut to its top-left 320x200 part\n", name.c_str());
}

const char* reader_failure(format_result result) {
    switch (result) {
    case format_result::read_failed: return "error reading the file: it is too short";
    default: return "not a valid file of its format";
    }
}

// The picture's rows of a BIT file: its rectangle at the top left of page.
void keep_rectangle(indexed_picture& picture, const clipboard_extent& extent) {
    std::vector<std::uint8_t> rectangle;
    rectangle.reserve(static_cast<std::size_t>(extent.width) * (extent.last_row + 1));
    for (int y = 0; y <= extent.last_row; ++y) {
        const std::uint8_t* row = picture.pixels.data() + y * page_width;
        rectangle.insert(rectangle.end(), row, row + extent.width);
    }
    picture.width = extent.width;
    picture.height = extent.last_row + 1;
    picture.pixels = std::move(rectangle);
}

// Decodes the bytes of IN into picture: 320x200 for every format but BIT
// (its rectangle); PNG pictures are placed at the top left of a 320x200
// picture of index 0. cut tells whether the picture was larger and lost its
// right or bottom part.
int decode_input(const std::string& name, std::span<const std::uint8_t> file, indexed_picture& picture, bool& cut,
                 bool& palette_only) {
    cut = false;
    palette_only = false;
    picture.width = page_width;
    picture.height = page_height;
    format_result result = format_result::loaded;
    // A palette file gives a palette and no picture.
    if (palette_format palette; palette_format_of(name, file, palette)) {
        std::string why;
        if (!decode_palette(palette, file, picture.palette, why)) return fail(name, why);
        picture.pixels.assign(page_bytes, 0);
        palette_only = true;
        return 0;
    }
    picture_type type = detect_picture_type_bytes(file);
    // A PNG or GIF of the page's size becomes the picture as it is decoded.
    if (type != picture_type::png && type != picture_type::gif) picture.pixels.assign(page_bytes, 0);
    page_handle page = picture.pixels.data();
    if (type == picture_type::raw) {
        if (const char* foreign = foreign_format(file)) return fail(name, std::string(foreign) + "; " + formats_read);
    }
    switch (type) {
    case picture_type::cannot_open:
    case picture_type::raw: result = decode_raw(file, page, picture.palette); break;
    case picture_type::kr3: result = decode_kr3(file, page, picture.palette); break;
    case picture_type::k38:
        result = decode_k38(file, page, picture.palette);
        if (result == format_result::not_this_format) return fail(name, "not a valid k38 file");
        break;
    case picture_type::bit: {
        clipboard_extent extent;
        result = decode_bit(file, page, picture.palette, extent);
        if (result == format_result::not_this_format) return fail(name, "invalid bitmap (bit) file");
        if (result == format_result::loaded) keep_rectangle(picture, extent);
        break;
    }
    case picture_type::pcx: {
        pcx_probe probe;
        result = probe_pcx_bytes(file, probe);
        if (result == format_result::loaded && !probe.palette_marker) return fail(name, "not an 8-bit image");
        if (result == format_result::loaded) result = decode_pcx(file, page, picture.palette, probe);
        // The program's own message waits for xmax > 320; any picture wider
        // or taller than the page loses something, so the warning says so.
        const pcx_header& h = probe.header;
        cut = result == format_result::loaded &&
              (h.xmax - h.xmin + 1 > page_width || h.ymax - h.ymin + 1 > page_height);
        break;
    }
    case picture_type::bmp: {
        bmp_probe probe;
        result = probe_bmp_bytes(file, probe);
        if (result == format_result::not_this_format) return fail(name, "invalid bmp file");
        if (result == format_result::loaded && !probe.header_fields && !probe.size_test_passed)
            return fail(name, "not an 8-bit bmp");
        if (result == format_result::loaded && probe.too_large) return fail(name, "too large");
        if (result == format_result::loaded) result = decode_bmp(file, page, picture.palette, probe);
        if (result == format_result::not_this_format) return fail(name, "invalid bmp file");
        cut = result == format_result::loaded && probe.too_big;
        break;
    }
    case picture_type::png: {
        indexed_picture png;
        std::string why;
        switch (decode_png(file, png, why)) {
        case png_result::decoded:
            if (png.width == page_width && png.height == page_height) {
                picture.pixels = std::move(png.pixels);
            } else {
                picture.pixels.resize(page_bytes);
                cut = place_on_page(png, picture.pixels.data());
            }
            picture.palette = png.palette;
            break;
        case png_result::damaged:
            // RAW pixels may begin with the signature, as the program knows.
            if (file.size() >= raw_file_bytes) {
                picture.pixels.assign(page_bytes, 0);
                result = decode_raw(file, picture.pixels.data(), picture.palette);
                break;
            }
            return fail(name, "not a readable png file: " + why);
        case png_result::too_many_colours: return fail(name, "more than 256 colours");
        case png_result::too_large: return fail(name, "picture too large");
        }
        break;
    }
    case picture_type::gif: {
        indexed_picture gif;
        std::string why;
        switch (decode_gif(file, gif, why)) {
        case gif_result::decoded:
            if (gif.width == page_width && gif.height == page_height) {
                picture.pixels = std::move(gif.pixels);
            } else {
                picture.pixels.resize(page_bytes);
                cut = place_on_page(gif, picture.pixels.data());
            }
            picture.palette = gif.palette;
            break;
        case gif_result::damaged: return fail(name, "not a readable gif file: " + why);
        case gif_result::too_large: return fail(name, "picture too large");
        }
        break;
    }
    }
    if (result != format_result::loaded) return fail(name, reader_failure(result));
    return 0;
}

std::vector<std::uint8_t> encoded(output_format format, const indexed_picture& picture) {
    // The formats that always hold a whole page get the picture on one.
    std::vector<std::uint8_t> page;
    const std::uint8_t* pixels = picture.pixels.data();
    if (picture.width != page_width || picture.height != page_height) {
        page.resize(page_bytes);
        place_on_page(picture, page.data());
        pixels = page.data();
    }
    switch (format) {
    case output_format::k38: return encode_k38(pixels, picture.palette);
    case output_format::kr3: return encode_kr3(pixels, picture.palette);
    case output_format::raw: return encode_raw(pixels, picture.palette);
    case output_format::pcx: return encode_pcx(pixels, picture.palette);
    case output_format::bmp: return encode_bmp(pixels, picture.width, picture.height, picture.palette);
    case output_format::png: return encode_png(picture);
    case output_format::pal: return encode_palette(palette_format::own, picture.palette);
    case output_format::gpl: return encode_palette(palette_format::gpl, picture.palette);
    case output_format::jasc: return encode_palette(palette_format::jasc, picture.palette);
    case output_format::act: return encode_palette(palette_format::act, picture.palette);
    case output_format::hex: return encode_palette(palette_format::hex, picture.palette);
    case output_format::gif: return encode_gif(picture);
    case output_format::unknown: break;
    }
    return {};
}

int write_output(const std::string& name, output_format format, const indexed_picture& picture) {
    std::string why;
    bool cannot_create = false;
    const std::vector<std::uint8_t> bytes = encoded(format, picture);
    // A writer that cannot code the picture (out of memory) gives nothing.
    if (bytes.empty()) return fail(name, "the picture could not be coded");
    if (write_output_bytes(name, bytes, why, cannot_create)) return 0;
    return fail(name, (cannot_create ? "cannot create the file: " : "error writing to the file: ") + why);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options_ended || arg == "-" || !arg.starts_with("-")) {
            names.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage_text, stdout);
            return 0;
        } else if (arg == "--version") {
            std::fputs("kurel-convert (Kurel v3.80 for Linux) " KUREL_VERSION "\n", stdout);
            return 0;
        } else {
            return usage_error("unknown option " + arg);
        }
    }
    if (names.size() != 2) {
        std::fputs(usage_text, stderr);
        return 2;
    }
    const std::string& in = names[0];
    std::string out = names[1];
    output_format format = output_of(out);
    if (format == output_format::unknown)
        return usage_error(names[1] +
                           ": unknown output format (use .k38 .kr3 .raw .pcx .bmp .png .gif .pal .gpl .act .hex, or "
                           "FORMAT:NAME)");

    std::vector<std::uint8_t> file;
    std::string why;
    if (!read_input_bytes(in, file, why)) return fail(in, "cannot open the file: " + why);
    indexed_picture picture;
    bool cut = false, palette_only = false;
    if (int status = decode_input(in, file, picture, cut, palette_only); status != 0) return status;
    if (palette_only && !is_palette_output(format))
        return fail(in, "a palette file holds no picture (write .pal .gpl .act .hex or jasc:NAME.pal)");
    if (int status = write_output(out, format, picture); status != 0) return status;
    // Only after success, so that a failure stays one line.
    if (cut) warn_too_big(in);
    return 0;
}
