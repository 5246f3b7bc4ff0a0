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
#include "convert/picture_input.h"
#include "files/formats/bmp_format.h"
#include "files/formats/gif_format.h"
#include "files/formats/gif_writer.h"
#include "files/formats/palette_formats.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "files/formats/picture_type.h"
#include "files/formats/png_format.h"

namespace {

int fail(const std::string& name, const std::string& why) {
    std::fprintf(stderr, "kurel-convert: %s: %s\n", name.c_str(), why.c_str());
    return 1;
}

void warn_too_big(const std::string& name) {
    std::fprintf(stderr, "kurel-convert: warning: %s: too big, cut to its top-left 320x200 part\n", name.c_str());
}

std::vector<std::uint8_t> encoded(file_format format, const indexed_picture& picture, png_palette palette) {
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
    case file_format::png: return encode_png(picture, palette);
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

int write_output(const convert_arguments& arguments, const indexed_picture& picture) {
    const std::string& name = arguments.out.name;
    std::string why;
    bool cannot_create = false;
    const std::vector<std::uint8_t> bytes =
        encoded(arguments.out.format, picture, arguments.whole_palette ? png_palette::whole : png_palette::used);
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
    return write_output(arguments, picture);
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
    if (!decode_picture_input(file, picture, why, cut, read_as)) return fail(in.name, why);
    if (in.named_format && format_read_as(read_as) != in.format)
        return wrong_content(in.name, in.format, format_read_as(read_as), file);
    if (int status = write_output(arguments, picture); status != 0) return status;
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
