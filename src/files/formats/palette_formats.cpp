// GIMP, JASC-PAL, Adobe colour table and hex list palettes, read and written.
#include "files/formats/palette_formats.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "files/formats/palette_file.h"
#include "files/formats/picture_formats.h"

namespace {

// Recognises, decodes and encodes palettes held in memory. palette_format_of picks the format that
// decode_palette then switches on. The text and colour table decoders add 8-bit colours to a
// shared colour_list, which cuts them to 6 bits, while the program's own format is read straight
// into the list's table. A decoder that fails leaves its reason in the caller's string through the
// list, and the caller's palette is replaced only after a full success.
constexpr std::string_view gimp_header = "GIMP Palette";
constexpr std::string_view jasc_header = "JASC-PAL";
constexpr std::size_t act_bytes = 768;
constexpr std::size_t act_counted_bytes = 772;

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

// The extension without its dot, or "" when there is none. A dot before the last slash belongs to
// a directory, so "a.b/c" gives "". Only ASCII letters are lowered.
std::string lower_extension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// '\r' counts as blank so that trimmed also takes off what is left of a "\r\n" after the split at
// '\n'.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    return line;
}

// The lines of a text file, each without its line end ("\n" or "\r\n").
std::vector<std::string_view> lines_of(std::span<const std::uint8_t> bytes) {
    // The lines are views into bytes, not copies, and hold only as long as bytes does.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // A last line without '\n' is kept; a text that ends in '\n' gives no extra empty line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads a whole number at the start of text (after blanks) and moves past it.
bool take_number(std::string_view& text, int& value) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    // from_chars skips no blanks itself, which is why they are removed above. A number too large
    // for an int is an error too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    // The number must end at a blank or at the end of the text: "12a" is refused, though text has
    // already moved past the 12.
    return text.empty() || is_blank(text.front());
}

// Three components 0..255 at the start of line; what follows (a name, an
// alpha value) is not read.
bool take_colour(std::string_view line, int rgb[3]) {
    // line is the function's own view, so the caller's is not moved. "255 128 0 red" gives 255,
    // 128, 0.
    for (int c = 0; c < 3; ++c)
        if (!take_number(line, rgb[c]) || rgb[c] < 0 || rgb[c] > 255) return false;
    return true;
}

// The colours read so far, into a palette that starts black.
struct colour_list {
    palette_table palette{};
    int count = 0;
    std::string& why;

    bool add(const int rgb[3]) {
        // A 257th colour would be written at index 768, past the end of the table.
        if (count == 256) {
            why = "more than 256 colours";
            return false;
        }
        // Dividing by 4 brings 0..255 to 0..63: 255 becomes 63 and 128 becomes 32.
        for (int c = 0; c < 3; ++c) palette[3 * count + c] = static_cast<std::uint8_t>(rgb[c] >> 2);
        ++count;
        return true;
    }
};

// Sets the reason and gives false, so that a decoder can refuse in one return statement.
bool refused(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}

// n counts lines from 0, the message from 1.
std::string line_error(std::size_t n, const char* what) { return "line " + std::to_string(n + 1) + " " + what; }

// GIMP's layout: the header line, then "Name:" and "Columns:" lines,
// comments beginning with "#", blank lines, and a colour a line: three
// numbers and a name.
bool decode_gimp(std::span<const std::uint8_t> bytes, colour_list& list) {
    const std::vector<std::string_view> lines = lines_of(bytes);
    // The whole first line must be the header, where palette_format_of compares only the
    // beginning: a file starting "GIMP Palette 2" is taken as gpl and then refused here.
    if (lines.empty() || trimmed(lines[0]) != gimp_header) return refused(list.why, "not a GIMP palette");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = trimmed(lines[n]);
        if (line.empty() || line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:") ||
            line.starts_with("Channels:"))
            continue;
        int rgb[3];
        if (!take_colour(line, rgb)) return refused(list.why, line_error(n, "is not a colour"));
        if (!list.add(rgb)) return false;
    }
    return true;
}

// "JASC-PAL", a version line, the number of colours, and that many lines
// of three numbers.
bool decode_jasc(std::span<const std::uint8_t> bytes, colour_list& list) {
    const std::vector<std::string_view> lines = lines_of(bytes);
    // The version line has to be there, but its text is not compared with anything.
    if (lines.size() < 3 || trimmed(lines[0]) != jasc_header || trimmed(lines[1]).empty())
        return refused(list.why, "not a JASC-PAL palette");
    std::string_view count_line = trimmed(lines[2]);
    int count = 0;
    // take_number moves count_line past the number, so anything left over, as in "16 x", refuses
    // the line.
    if (!take_number(count_line, count) || !count_line.empty() || count < 0)
        return refused(list.why, line_error(2, "is not a number of colours"));
    if (count > 256) return refused(list.why, "more than 256 colours");
    std::size_t n = 3;
    // k counts colours and n lines; blank lines move only n. Lines after the last colour named are
    // not read.
    for (int k = 0; k < count; ++k, ++n) {
        while (n < lines.size() && trimmed(lines[n]).empty()) ++n;
        if (n >= lines.size())
            return refused(list.why, std::to_string(count) + " colours named, " + std::to_string(k) + " given");
        int rgb[3];
        if (!take_colour(trimmed(lines[n]), rgb)) return refused(list.why, line_error(n, "is not a colour"));
        // The result can be passed over: the list starts empty and count is at most 256, so add
        // has room.
        list.add(rgb);
    }
    return true;
}

// 256 colours of three bytes, and in a file of 772 bytes the number of
// colours in use (big-endian) and a transparent index, which is not read.
bool decode_act(std::span<const std::uint8_t> bytes, colour_list& list) {
    if (bytes.size() != act_bytes && bytes.size() != act_counted_bytes)
        return refused(list.why, "not a colour table of 768 or 772 bytes");
    int count = 256;
    // Bytes 01 00 give 256 and 00 10 give 16. A count of 0 is accepted and leaves the palette
    // black.
    if (bytes.size() == act_counted_bytes) count = (bytes[768] << 8) | bytes[769];
    if (count > 256) return refused(list.why, "more than 256 colours");
    for (int k = 0; k < count; ++k) {
        const int rgb[3] = {bytes[3 * k], bytes[3 * k + 1], bytes[3 * k + 2]};
        list.add(rgb);
    }
    return true;
}

// The value 0..15 of a hex digit in either case, or -1 for any other character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One RRGGBB a line ("#RRGGBB" too); blank lines are passed over.
bool decode_hex(std::span<const std::uint8_t> bytes, colour_list& list) {
    // There is no header to check, so a file of blank lines, or an empty one, decodes to a black
    // palette.
    const std::vector<std::string_view> lines = lines_of(bytes);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = trimmed(lines[n]);
        if (line.empty()) continue;
        if (line.front() == '#') line.remove_prefix(1);
        int rgb[3];
        // The length is settled before any digit is read, so line[2 * c + 1] stays inside the
        // line.
        bool valid = line.size() == 6;
        for (int c = 0; valid && c < 3; ++c) {
            const int high = hex_digit(line[2 * c]), low = hex_digit(line[2 * c + 1]);
            valid = high >= 0 && low >= 0;
            // "FF8000" gives 255, 128, 0. After a bad digit the value is meaningless, but valid is
            // then false and rgb is not used.
            rgb[c] = high * 16 + low;
        }
        if (!valid) return refused(list.why, line_error(n, "is not RRGGBB"));
        if (!list.add(rgb)) return false;
    }
    return true;
}

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// A number right-aligned in three places, as GIMP writes its components.
std::string in_three(int v) {
    std::string text = std::to_string(v);
    // v must have at most three digits, or the subtraction wraps; widened components are 0..255. 7
    // becomes two blanks and "7".
    return std::string(3 - text.size(), ' ') + text;
}

}  // namespace

bool palette_format_of(const std::string& name, std::span<const std::uint8_t> bytes, palette_format& format) {
    const std::string extension = lower_extension(name);
    // The headers are tried before the name, so a JASC-PAL text named .hex is read as jasc. A .hex
    // file without either header is taken by name alone, and its contents are checked only by
    // decode_hex. format is left alone when nothing fits.
    if (starts_with(bytes, gimp_header)) {
        format = palette_format::gpl;
    } else if (starts_with(bytes, jasc_header)) {
        format = palette_format::jasc;
    } else if (extension == "act" && (bytes.size() == act_bytes || bytes.size() == act_counted_bytes)) {
        format = palette_format::act;
    } else if (extension == "hex") {
        format = palette_format::hex;
    } else if (extension == "pal" && bytes.size() < raw_file_bytes) {
        format = palette_format::own;
    } else {
        return false;
    }
    return true;
}

bool decode_palette(palette_format format, std::span<const std::uint8_t> bytes, palette_table& palette,
                    std::string& why) {
    why.clear();
    // list.why refers to the caller's string, so a reason set by a decoder needs no copying back.
    colour_list list{palette_table{}, 0, why};
    bool read = false;
    switch (format) {
        case palette_format::own:
            // These components are 6-bit already, so they go past add and its division by 4.
            read = decode_palette_file(bytes, list.palette) == format_result::loaded;
            if (!read) why = "a palette file shorter than 768 bytes";
            break;
        case palette_format::gpl: read = decode_gimp(bytes, list); break;
        case palette_format::jasc: read = decode_jasc(bytes, list); break;
        case palette_format::act: read = decode_act(bytes, list); break;
        case palette_format::hex: read = decode_hex(bytes, list); break;
    }
    // A decoder may fail after adding some colours; the partly filled table is then dropped.
    if (read) palette = list.palette;
    return read;
}

std::vector<std::uint8_t> encode_palette(palette_format format, const palette_table& palette) {
    std::vector<std::uint8_t> out;
    // Widening keeps the 6 bits on top, so dividing by 4 on reading gives them back: 32 is written
    // as 130, and 130 >> 2 is 32.
    const auto component = [&](int k, int c) { return widened_component(palette[3 * k + c]); };
    switch (format) {
        // The program's own format holds the components unwidened, as decode_palette_file expects
        // them.
        case palette_format::own: out.assign(palette.begin(), palette.end()); break;
        case palette_format::gpl:
            append(out, "GIMP Palette\nName: kurel\nColumns: 16\n#\n");
            for (int k = 0; k < 256; ++k)
                append(out, in_three(component(k, 0)) + " " + in_three(component(k, 1)) + " " +
                                in_three(component(k, 2)) + "\tIndex " + std::to_string(k) + "\n");
            break;
        case palette_format::jasc:
            append(out, "JASC-PAL\r\n0100\r\n256\r\n");
            for (int k = 0; k < 256; ++k)
                append(out, std::to_string(component(k, 0)) + " " + std::to_string(component(k, 1)) + " " +
                                std::to_string(component(k, 2)) + "\r\n");
            break;
        case palette_format::act:
            // No count is added, so the result is 768 bytes, which decode_act takes as 256
            // colours.
            for (int k = 0; k < 256; ++k)
                for (int c = 0; c < 3; ++c) out.push_back(component(k, c));
            break;
        case palette_format::hex: {
            static constexpr char digits[] = "0123456789abcdef";
            for (int k = 0; k < 256; ++k) {
                for (int c = 0; c < 3; ++c) {
                    // The high digit goes first: 130 is written "82".
                    out.push_back(static_cast<std::uint8_t>(digits[component(k, c) >> 4]));
                    out.push_back(static_cast<std::uint8_t>(digits[component(k, c) & 15]));
                }
                out.push_back('\n');
            }
            break;
        }
    }
    return out;
}
