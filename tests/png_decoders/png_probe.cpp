// Decodes one PNG file with the decoder it is linked with (libpng's or
// stb_image's) and writes what came out to a file: whether the signature is
// PNG's, the result, and for a decoded picture its size, pixels and palette.
// With --encode, writes a picture (W x H indexes, then 768 palette bytes of
// 6-bit components) as PNG with the encoder it is linked with.
//
//   png_probe IN.png OUT
//   png_probe --encode W H IN OUT.png
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/formats/png_format.h"

int encode(int width, int height, const char* in_name, const char* out_name) {
    std::ifstream in(in_name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.size() != count + 768) return 2;
    indexed_picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(count), bytes.end(), picture.palette.begin());
    const std::vector<std::uint8_t> png = encode_png(picture);
    if (png.empty()) return 1;
    std::ofstream out(out_name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--encode") return encode(std::stoi(argv[2]), std::stoi(argv[3]), argv[4], argv[5]);
    if (argc != 3) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    indexed_picture picture;
    std::string why;
    const png_result result = decode_png(bytes, picture, why);
    const char* names[] = {"decoded", "damaged", "too many colours", "too large"};
    std::ofstream out(argv[2], std::ios::binary);
    out << (is_png(bytes) ? "png" : "not png") << "\n" << names[static_cast<int>(result)] << "\n";
    if (result == png_result::decoded) {
        out << picture.width << " " << picture.height << "\n";
        out.write(reinterpret_cast<const char*>(picture.pixels.data()), static_cast<std::streamsize>(picture.pixels.size()));
        out.write(reinterpret_cast<const char*>(picture.palette.data()), static_cast<std::streamsize>(picture.palette.size()));
    }
    return 0;
}
