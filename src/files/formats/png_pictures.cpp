// The PNG decoders' shared parts: the colour numbering of grey and RGB pictures.
#include "files/formats/png_pictures.h"

namespace {

// The colours of a picture numbered in order of first appearance, at most
// 256 of them: an open-addressed table of four times as many slots.
struct colour_numbers {
    static constexpr int slots = 1024;
    std::uint32_t keys[slots] = {};   // colour + 1; 0 is an empty slot
    std::uint8_t numbers[slots] = {};
    int count = 0;
    std::uint32_t last_key = 0;       // pictures repeat the colour before, mostly
    int last_number = 0;

    static int slot_of(std::uint32_t rgb) { return static_cast<int>((rgb * 2654435761u) >> 22); }

    // The colour's number, or -1.
    int find(std::uint32_t rgb) {
        if (rgb + 1 == last_key) return last_number;
        for (int i = slot_of(rgb);; i = (i + 1) & (slots - 1)) {
            if (keys[i] == 0) return -1;
            if (keys[i] == rgb + 1) {
                last_key = rgb + 1;
                return last_number = numbers[i];
            }
        }
    }

    int add(std::uint32_t rgb) {
        int i = slot_of(rgb);
        while (keys[i] != 0) i = (i + 1) & (slots - 1);
        keys[i] = rgb + 1;
        numbers[i] = static_cast<std::uint8_t>(count);
        return count++;
    }
};

}  // namespace

bool number_rgb_colours(const std::uint8_t* rgb, std::size_t row_bytes, indexed_picture& picture) {
    colour_numbers numbers;
    const auto width = static_cast<std::size_t>(picture.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = rgb + y * row_bytes + 3 * x;
            const std::uint32_t colour = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            int k = numbers.find(colour);
            if (k < 0) {
                if (numbers.count == 256) return false;
                k = numbers.add(colour);
                picture.palette[3 * k] = p[0] >> 2;
                picture.palette[3 * k + 1] = p[1] >> 2;
                picture.palette[3 * k + 2] = p[2] >> 2;
            }
            picture.pixels[y * width + x] = static_cast<std::uint8_t>(k);
        }
    return true;
}
