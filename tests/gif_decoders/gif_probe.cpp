// Decodes one GIF file with the decoder it is linked with (giflib's or
// stb_image's) and writes what came out to a file: whether the signature is
// GIF's, the result, and for a decoded picture its size, pixels and palette.
//
//   gif_probe IN.gif OUT
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/formats/gif_format.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    indexed_picture picture;
    std::string why;
    const gif_result result = decode_gif(bytes, picture, why);
    const char* names[] = {"decoded", "damaged", "too large"};
    std::ofstream out(argv[2], std::ios::binary);
    out << (is_gif(bytes) ? "gif" : "not gif") << "\n" << names[static_cast<int>(result)] << "\n";
    if (result == gif_result::decoded) {
        out << picture.width << " " << picture.height << "\n";
        out.write(reinterpret_cast<const char*>(picture.pixels.data()), static_cast<std::streamsize>(picture.pixels.size()));
        out.write(reinterpret_cast<const char*>(picture.palette.data()), static_cast<std::streamsize>(picture.palette.size()));
    } else if (result == gif_result::damaged && why.empty()) {
        out << "no reason given\n";
    }
    return 0;
}
