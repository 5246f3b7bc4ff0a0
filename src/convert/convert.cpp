// kurel-convert [OPTIONS] IN OUT: converts a picture between the formats the
// paint program knows, PNG and GIF, and palettes between the program's own
// palette file and those of other tools. IN is read by its first bytes, as the
// program's open command classifies files (a "FORMAT:" prefix makes sure of
// the format); OUT is written in the format its prefix or its extension
// names. "-" is standard input or output.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "convert/convert_arguments.h"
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

constexpr const char* formats_read = "kurel-convert reads K38, KR3, BIT, RAW, PCX, BMP, PNG and GIF";

int fail(const std::string& name, const std::string& why) {
    std::fprintf(stderr, "kurel-convert: %s: %s\n", name.c_str(), why.c_str());
    return 1;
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

// A decoded PNG or GIF as the picture: one of the page's size as it is,
// another's top-left part on a page of 0.
void take_decoded(indexed_picture& decoded, indexed_picture& picture, bool& cut) {
    if (decoded.width == page_width && decoded.height == page_height) {
        picture.pixels = std::move(decoded.pixels);
        cut = decoded.cut;
    } else {
        picture.pixels.resize(page_bytes);
        cut = place_on_page(decoded, picture.pixels.data());
    }
    picture.palette = decoded.palette;
}

// Decodes the bytes of IN into picture: 320x200 for every format but BIT
// (its rectangle); PNG and GIF pictures are placed at the top left of a
// 320x200 picture of index 0. cut tells whether the picture was larger and lost its
// right or bottom part; read_as the format the file was read as.
int decode_input(const std::string& name, std::span<const std::uint8_t> file, indexed_picture& picture, bool& cut,
                 picture_type& read_as) {
    cut = false;
    picture.width = page_width;
    picture.height = page_height;
    format_result result = format_result::loaded;
    picture_type type = detect_picture_type_bytes(file);
    read_as = type;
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
        case png_result::decoded: take_decoded(png, picture, cut); break;
        case png_result::damaged: return fail(name, "not a valid png file: " + why);
        case png_result::too_many_colours: return fail(name, "more than 256 colours");
        case png_result::too_large: return fail(name, "picture too big to open");
        }
        break;
    }
    case picture_type::gif: {
        indexed_picture gif;
        std::string why;
        switch (decode_gif(file, gif, why)) {
        case gif_result::decoded: take_decoded(gif, picture, cut); break;
        case gif_result::damaged: return fail(name, "not a valid gif file: " + why);
        case gif_result::too_large: return fail(name, "picture too big to open");
        }
        break;
    }
    }
    if (result != format_result::loaded) return fail(name, reader_failure(result));
    return 0;
}

std::vector<std::uint8_t> encoded(file_format format, const indexed_picture& picture) {
    // The formats that always hold a whole page get the picture on one.
    std::vector<std::uint8_t> page;
    const std::uint8_t* pixels = picture.pixels.data();
    if (picture.width != page_width || picture.height != page_height) {
        page.resize(page_bytes);
        place_on_page(picture, page.data());
        pixels = page.data();
    }
    switch (format) {
    case file_format::k38: return encode_k38(pixels, picture.palette);
    case file_format::kr3: return encode_kr3(pixels, picture.palette);
    case file_format::raw: return encode_raw(pixels, picture.palette);
    case file_format::pcx: return encode_pcx(pixels, picture.palette);
    case file_format::bmp: return encode_bmp(pixels, picture.width, picture.height, picture.palette);
    case file_format::png: return encode_png(picture);
    case file_format::gif: return encode_gif(picture);
    case file_format::pal: return encode_palette(palette_format::own, picture.palette);
    case file_format::gpl: return encode_palette(palette_format::gpl, picture.palette);
    case file_format::jasc: return encode_palette(palette_format::jasc, picture.palette);
    case file_format::act: return encode_palette(palette_format::act, picture.palette);
    case file_format::hex: return encode_palette(palette_format::hex, picture.palette);
    case file_format::bit: break;
    }
    return {};
}

int write_output(const std::string& name, file_format format, const indexed_picture& picture) {
    std::string why;
    bool cannot_create = false;
    const std::vector<std::uint8_t> bytes = encoded(format, picture);
    // A writer that cannot code the picture (out of memory) gives nothing.
    if (bytes.empty()) return fail(name, "the picture could not be coded");
    if (write_output_bytes(name, bytes, why, cannot_create)) return 0;
    return fail(name, (cannot_create ? "cannot create the file: " : "error writing to the file: ") + why);
}

// The format a file's first bytes say it is, as far as the converter reads
// it: RAW for anything else.
file_format format_read_as(picture_type type) {
    switch (type) {
    case picture_type::k38: return file_format::k38;
    case picture_type::kr3: return file_format::kr3;
    case picture_type::bit: return file_format::bit;
    case picture_type::bmp: return file_format::bmp;
    case picture_type::pcx: return file_format::pcx;
    case picture_type::png: return file_format::png;
    case picture_type::gif: return file_format::gif;
    default: return file_format::raw;
    }
}

// The palette file format a file format names; false for a picture format.
bool palette_file_format(file_format format, palette_format& palette) {
    switch (format) {
    case file_format::pal: palette = palette_format::own; return true;
    case file_format::gpl: palette = palette_format::gpl; return true;
    case file_format::jasc: palette = palette_format::jasc; return true;
    case file_format::act: palette = palette_format::act; return true;
    case file_format::hex: palette = palette_format::hex; return true;
    default: return false;
    }
}

// A palette file in: read as the prefix on IN names it, or as its header or
// name tell; it gives a palette, and only to a palette file.
int convert_palette(const convert_arguments& arguments, std::span<const std::uint8_t> file, palette_format format) {
    palette_table palette{};
    std::string why;
    if (!decode_palette(format, file, palette, why)) return fail(arguments.in.name, why);
    if (!is_palette_format(arguments.out.format))
        return fail(arguments.in.name, "a palette file holds no picture (write .pal .gpl .act .hex or jasc:NAME.pal)");
    indexed_picture picture{page_width, page_height, std::vector<std::uint8_t>(page_bytes, 0), palette};
    return write_output(arguments.out.name, arguments.out.format, picture);
}

// The line for an input whose content is not the format its prefix names:
// "not a PNG picture but a K38 picture".
int wrong_content(const std::string& name, file_format wanted, file_format found, std::span<const std::uint8_t> file) {
    std::string what = "not a " + format_title(wanted) + " picture";
    if (found != file_format::raw) {
        what += " but a " + format_title(found) + " picture";
    } else if (const char* foreign = foreign_format(file)) {
        what += std::string(" but ") + foreign;
    }
    return fail(name, what);
}

int convert(const convert_arguments& arguments) {
    const file_argument& in = arguments.in;
    std::vector<std::uint8_t> file;
    std::string why;
    switch (read_input_bytes(in.name, file, why)) {
    case input_result::read: break;
    case input_result::failed: return fail(in.name, "cannot open the file: " + why);
    case input_result::too_large: return fail(in.name, "larger than 256 MiB, more than kurel-convert reads");
    }
    palette_format palette;
    if (in.named_format ? palette_file_format(in.format, palette) : palette_format_of(in.name, file, palette))
        return convert_palette(arguments, file, palette);
    // A RAW picture may begin with the PNG signature: the decoder tells.
    const file_format detected = format_read_as(detect_picture_type_bytes(file));
    if (in.named_format && detected != in.format && !(in.format == file_format::raw && detected == file_format::png))
        return wrong_content(in.name, in.format, detected, file);
    indexed_picture picture;
    bool cut = false;
    picture_type read_as = picture_type::raw;
    if (int status = decode_input(in.name, file, picture, cut, read_as); status != 0) return status;
    if (in.named_format && format_read_as(read_as) != in.format)
        return wrong_content(in.name, in.format, format_read_as(read_as), file);
    if (int status = write_output(arguments.out.name, arguments.out.format, picture); status != 0) return status;
    // Only after success, so that a failure stays one line.
    if (cut) warn_too_big(in.name);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    convert_arguments arguments;
    std::string text;
    switch (parse_convert_arguments(argc - 1, argv + 1, arguments, text)) {
    case arguments_outcome::answered: std::fputs(text.c_str(), stdout); return 0;
    case arguments_outcome::wrong_usage: std::fputs(text.c_str(), stderr); return 2;
    case arguments_outcome::run: break;
    }
    // Whatever goes wrong inside, the failure is one line of our own, never
    // an abort with the C++ library's words.
    try {
        return convert(arguments);
    } catch (const std::bad_alloc&) {
        return fail(arguments.in.name, "out of memory");
    } catch (const std::exception&) {
        return fail(arguments.in.name, "the conversion failed");
    }
}
