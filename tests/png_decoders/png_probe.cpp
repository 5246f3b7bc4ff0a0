// Decodes PNG files with the decoder it is linked with (libpng's or
// stb_image's) and writes what came out: for each file whether it is a PNG
// (signature and IHDR), the result, and for a decoded picture its size,
// whether it was cut, pixels and palette. The files come in one corpus file,
// each as a 4-byte little-endian length and its bytes; each answer goes out
// the same way. With --encode, writes a picture (W x H indexes, then 768
// palette bytes of 6-bit components) as PNG with the encoder it is linked
// with: with the colours it uses, or with --encode-whole its whole palette.
//
//   png_probe CORPUS OUT
//   png_probe --encode|--encode-whole W H IN OUT.png
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/formats/png_format.h"

int encode(png_palette palette, int width, int height, const char* in_name, const char* out_name) {
    std::ifstream in(in_name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.size() != count + 768) return 2;
    indexed_picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(count), bytes.end(), picture.palette.begin());
    const std::vector<std::uint8_t> png = encode_png(picture, palette);
    if (png.empty()) return 1;
    std::ofstream out(out_name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 6 && (std::string(argv[1]) == "--encode" || std::string(argv[1]) == "--encode-whole"))
        return encode(std::string(argv[1]) == "--encode" ? png_palette::used : png_palette::whole, std::stoi(argv[2]),
                      std::stoi(argv[3]), argv[4], argv[5]);
    if (argc != 3) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> corpus((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(argv[2], std::ios::binary);
    const char* names[] = {"decoded", "damaged", "too many colours", "too large"};
    for (std::size_t at = 0; at + 4 <= corpus.size();) {
        const std::size_t n = le32(&corpus[at]);
        if (corpus.size() - at - 4 < n) return 2;
        const std::span<const std::uint8_t> bytes(corpus.data() + at + 4, n);
        at += 4 + n;
        indexed_picture picture;
        std::string why;
        const png_result result = decode_png(bytes, picture, why);
        std::string answer = std::string(is_png(bytes) ? "png" : "not png") + "\n" + names[static_cast<int>(result)] + "\n";
        if (result == png_result::decoded) {
            answer += std::to_string(picture.width) + " " + std::to_string(picture.height) + (picture.cut ? " cut" : "") + "\n";
            answer.append(picture.pixels.begin(), picture.pixels.end());
            answer.append(picture.palette.begin(), picture.palette.end());
        }
        const std::uint32_t size = static_cast<std::uint32_t>(answer.size());
        for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>(size >> shift));
        out << answer;
    }
    return 0;
}
