// stb_image itself (Debian's libstb-dev ships it as a header), for PNG and
// GIF only and from memory only, and its inflater for png_format_stb.cpp,
// compiled apart so that its own code keeps its own warnings out of ours.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// The rows it is given keep within the budget of png_pictures.h, far below.
#define STBI_MAX_DIMENSIONS (1 << 24)
#include "stb_image.h"

#include <cstring>

#include "files/formats/stb/png_inflate.h"

namespace {

// zlib refuses a code that is over-subscribed or incomplete (but for a
// single code of length 1); stb_image builds incomplete ones. lengths of n
// symbols; codes_of_lengths is the code-length code, which is never
// incomplete.
bool code_is_whole(const stbi_uc* lengths, int n, bool codes_of_lengths) {
    int count[16] = {};
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    int longest = 0;
    for (int len = 1; len < 16; ++len)
        if (count[len] > 0) longest = len;
    if (longest == 0) return !codes_of_lengths;
    int left = 1;
    for (int len = 1; len < 16; ++len) {
        left = 2 * left - count[len];
        if (left < 0) return false;
    }
    return left == 0 || (!codes_of_lengths && longest == 1);
}

// The dynamic codes of a block, read as stb_image reads them, with zlib's
// checks: at most 286 and 30 symbols, whole codes, an end-of-block code.
int read_dynamic_codes(stbi__zbuf* a) {
    static const stbi_uc order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int hlit = stbi__zreceive(a, 5) + 257;
    const int hdist = stbi__zreceive(a, 5) + 1;
    const int hclen = stbi__zreceive(a, 4) + 4;
    if (hlit > 286 || hdist > 30) return stbi__err("too many symbols", "Corrupt PNG");
    stbi_uc code_lengths[19] = {};
    for (int i = 0; i < hclen; ++i) code_lengths[order[i]] = static_cast<stbi_uc>(stbi__zreceive(a, 3));
    if (!code_is_whole(code_lengths, 19, true)) return stbi__err("bad codelengths", "Corrupt PNG");
    stbi__zhuffman code_of_lengths;
    if (!stbi__zbuild_huffman(&code_of_lengths, code_lengths, 19)) return 0;
    stbi_uc lengths[286 + 30 + 138] = {};
    const int total = hlit + hdist;
    for (int n = 0; n < total;) {
        const int c = stbi__zhuffman_decode(a, &code_of_lengths);
        if (c < 0 || c >= 19) return stbi__err("bad codelengths", "Corrupt PNG");
        if (c < 16) {
            lengths[n++] = static_cast<stbi_uc>(c);
            continue;
        }
        if (c == 16 && n == 0) return stbi__err("bad codelengths", "Corrupt PNG");
        const stbi_uc fill = c == 16 ? lengths[n - 1] : 0;
        const int run = c == 16 ? stbi__zreceive(a, 2) + 3 : c == 17 ? stbi__zreceive(a, 3) + 3 : stbi__zreceive(a, 7) + 11;
        if (total - n < run) return stbi__err("bad codelengths", "Corrupt PNG");
        std::memset(lengths + n, fill, static_cast<std::size_t>(run));
        n += run;
    }
    if (lengths[256] == 0 || !code_is_whole(lengths, hlit, false) || !code_is_whole(lengths + hlit, hdist, false))
        return stbi__err("bad codelengths", "Corrupt PNG");
    return stbi__zbuild_huffman(&a->z_length, lengths, hlit) && stbi__zbuild_huffman(&a->z_distance, lengths + hlit, hdist);
}

// stb_image's inflater block by block, with the dynamic codes checked.
int inflate_blocks(stbi__zbuf* a) {
    if (!stbi__parse_zlib_header(a)) return 0;
    a->num_bits = 0;
    a->code_buffer = 0;
    for (;;) {
        const int final = stbi__zreceive(a, 1);
        const int type = stbi__zreceive(a, 2);
        if (type == 0) {
            if (!stbi__parse_uncompressed_block(a)) return 0;
        } else if (type == 3) {
            return stbi__err("bad block type", "Corrupt PNG");
        } else {
            if (type == 1) {
                if (!stbi__zbuild_huffman(&a->z_length, stbi__zdefault_length, STBI__ZNSYMS) ||
                    !stbi__zbuild_huffman(&a->z_distance, stbi__zdefault_distance, 32))
                    return 0;
            } else if (!read_dynamic_codes(a)) {
                return 0;
            }
            if (!stbi__parse_huffman_block(a)) return 0;
        }
        if (final) return 1;
    }
}

}  // namespace

inflate_end inflate_png_data(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size,
                             std::size_t& produced, std::size_t& consumed) {
    stbi__zbuf z;
    stbi__g_failure_reason = nullptr;
    z.zbuffer = const_cast<stbi_uc*>(in);
    z.zbuffer_end = const_cast<stbi_uc*>(in) + in_size;
    z.zout_start = z.zout = reinterpret_cast<char*>(out);
    z.zout_end = z.zout_start + out_size;
    z.z_expandable = 0;
    const int ok = inflate_blocks(&z);
    produced = static_cast<std::size_t>(z.zout - z.zout_start);
    // Whole bytes already taken into the bit buffer are not consumed yet.
    consumed = static_cast<std::size_t>(z.zbuffer - in) - static_cast<std::size_t>(z.num_bits >> 3);
    if (ok) return inflate_end::finished;
    const bool full = stbi__g_failure_reason != nullptr && std::strcmp(stbi__g_failure_reason, "output buffer limit") == 0;
    return full ? inflate_end::output_full : inflate_end::damaged;
}
