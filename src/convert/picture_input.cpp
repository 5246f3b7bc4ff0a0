// The converter's input: every picture format the program reads, by the
// program's own readers, with the converter's refusals.
#include "convert/picture_input.h"

#include "convert/foreign_formats.h"
#include "files/formats/bmp_format.h"
#include "files/formats/gif_format.h"
#include "files/formats/pcx_format.h"
#include "files/formats/picture_formats.h"
#include "files/formats/picture_type.h"
#include "files/formats/png_format.h"

// Turns the bytes of a picture file into indexed pixels and a palette, or into a reason for
// refusing them. The type detected from the bytes picks the reader. PNG and GIF are decoded into a
// picture of their own and then moved or placed into the caller's; the other readers write
// straight onto a zeroed page. Failures with words of their own return at once, and the rest reach
// one common check at the end. Data classed as RAW is first compared with the signatures of
// foreign formats, since RAW pixels can begin with any bytes.
const char* const formats_read = "kurel-convert reads K38, KR3, BIT, RAW, PCX, BMP, PNG and GIF";

namespace {

// The result is false in every case, so a caller can set the reason and leave in one return
// statement.
bool refuse(std::string& why, const std::string& reason) {
    why = reason;
    return false;
}

// Called only for a result other than loaded, when the format's own case has not already worded
// the refusal.
const char* reader_failure(format_result result) {
    switch (result) {
    case format_result::read_failed: return "error reading the file: it is too short";
    default: return "not a valid file of its format";
    }
}

// The picture's rows of a BIT file: its rectangle at the top left of page.
void keep_rectangle(indexed_picture& picture, const clipboard_extent& extent) {
    // The rows are gathered in a second buffer because row points into picture.pixels, which must
    // stay whole until the last row is copied.
    std::vector<std::uint8_t> rectangle;
    // last_row counts from 0 and is included, hence the + 1: width 100 and last_row 49 make 50
    // rows, 5000 bytes.
    rectangle.reserve(static_cast<std::size_t>(extent.width) * (extent.last_row + 1));
    for (int y = 0; y <= extent.last_row; ++y) {
        // Rows start page_width bytes apart here but extent.width apart in the result, so the
        // extent must lie within the page.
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
        // Moving spares a copy and takes only the pixels; the palette is still read from decoded
        // below.
        picture.pixels = std::move(decoded.pixels);
        cut = decoded.cut;
    } else {
        // picture keeps the page's width and height set by the caller, so the buffer needs
        // page_bytes whatever the decoded size.
        picture.pixels.resize(page_bytes);
        cut = place_on_page(decoded, picture.pixels.data());
    }
    picture.palette = decoded.palette;
}

}  // namespace

// After a refusal picture may already have a new size or partly decoded pixels, so use it only
// when the result is true.
bool decode_picture_input(std::span<const std::uint8_t> file, indexed_picture& picture, std::string& why, bool& cut,
                          picture_type& read_as) {
    cut = false;
    picture.width = page_width;
    picture.height = page_height;
    format_result result = format_result::loaded;
    picture_type type = detect_picture_type_bytes(file);
    // Set before the first possible refusal, so the caller learns the detected type even when
    // decoding fails.
    read_as = type;
    // A PNG or GIF of the page's size becomes the picture as it is decoded.
    if (type != picture_type::png && type != picture_type::gif) picture.pixels.assign(page_bytes, 0);
    // This pointer goes stale once picture.pixels is replaced, as keep_rectangle does, so no
    // reader may use it after that.
    page_handle page = picture.pixels.data();
    if (type == picture_type::raw) {
        if (const char* foreign = foreign_format(file)) return refuse(why, std::string(foreign) + "; " + formats_read);
    }
    switch (type) {
    case picture_type::cannot_open:
    case picture_type::raw: result = decode_raw(file, page, picture.palette); break;
    case picture_type::kr3: result = decode_kr3(file, page, picture.palette); break;
    case picture_type::k38:
        result = decode_k38(file, page, picture.palette);
        if (result == format_result::not_this_format) return refuse(why, "not a valid k38 file");
        break;
    case picture_type::bit: {
        clipboard_extent extent;
        result = decode_bit(file, page, picture.palette, extent);
        if (result == format_result::not_this_format) return refuse(why, "invalid bitmap (bit) file");
        // The extent is used only after a successful decode, because its numbers decide how much
        // of the page is copied.
        if (result == format_result::loaded) keep_rectangle(picture, extent);
        break;
    }
    case picture_type::pcx: {
        pcx_probe probe;
        result = probe_pcx_bytes(file, probe);
        if (result == format_result::loaded && !probe.palette_marker) return refuse(why, "not an 8-bit image");
        if (result == format_result::loaded) result = decode_pcx(file, page, picture.palette, probe);
        // The program's own message waits for xmax > 320; any picture wider
        // or taller than the page loses something, so the warning says so.
        const pcx_header& h = probe.header;
        // Both limits belong to the picture, hence the + 1: xmin 0 and xmax 319 make 320 and fit,
        // while xmax 320 makes 321 and is cut.
        cut = result == format_result::loaded &&
              (h.xmax - h.xmin + 1 > page_width || h.ymax - h.ymin + 1 > page_height);
        break;
    }
    case picture_type::bmp: {
        bmp_probe probe;
        result = probe_bmp_bytes(file, probe);
        if (result == format_result::not_this_format) return refuse(why, "invalid bmp file");
        // Either sign is enough to go on; the file is refused only when both are false.
        if (result == format_result::loaded && !probe.header_fields && !probe.size_test_passed)
            return refuse(why, "not an 8-bit bmp");
        if (result == format_result::loaded && probe.too_large) return refuse(why, "too large");
        if (result == format_result::loaded) result = decode_bmp(file, page, picture.palette, probe);
        // Asked again because decode_bmp has replaced the probe's result with its own.
        if (result == format_result::not_this_format) return refuse(why, "invalid bmp file");
        // too_big only sets the warning flag, unlike too_large, which has already refused the
        // file.
        cut = result == format_result::loaded && probe.too_big;
        break;
    }
    case picture_type::png: {
        indexed_picture png;
        std::string reason;
        switch (decode_png(file, png, reason)) {
        // result is still loaded from its initial value, so a decoded picture passes the common
        // check below.
        case png_result::decoded: take_decoded(png, picture, cut); break;
        case png_result::damaged: return refuse(why, "not a valid png file: " + reason);
        case png_result::too_many_colours: return refuse(why, "more than 256 colours");
        case png_result::too_large: return refuse(why, "picture too big to open");
        }
        break;
    }
    case picture_type::gif: {
        indexed_picture gif;
        std::string reason;
        switch (decode_gif(file, gif, reason)) {
        case gif_result::decoded: take_decoded(gif, picture, cut); break;
        case gif_result::damaged: return refuse(why, "not a valid gif file: " + reason);
        case gif_result::too_large: return refuse(why, "picture too big to open");
        }
        break;
    }
    }
    if (result != format_result::loaded) return refuse(why, reader_failure(result));
    return true;
}

