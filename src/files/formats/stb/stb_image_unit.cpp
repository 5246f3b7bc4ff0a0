// stb_image itself (Debian's libstb-dev ships it as a header), for PNG only
// and from memory only, and its inflater for
// png_format_stb.cpp, compiled apart so that its own code keeps its own
// warnings out of ours.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// The rows it is given keep within the budget of png_pictures.h, far below.
#define STBI_MAX_DIMENSIONS (1 << 24)
#include "stb_image.h"

#include <cstring>

#include "files/formats/stb/png_inflate.h"

inflate_end inflate_png_data(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size,
                             std::size_t& produced, std::size_t& consumed) {
    stbi__zbuf z;
    z.zbuffer = const_cast<stbi_uc*>(in);
    z.zbuffer_end = const_cast<stbi_uc*>(in) + in_size;
    const int ok = stbi__do_zlib(&z, reinterpret_cast<char*>(out), static_cast<int>(out_size), 0, 1);
    produced = static_cast<std::size_t>(z.zout - z.zout_start);
    // Whole bytes already taken into the bit buffer are not consumed yet.
    consumed = static_cast<std::size_t>(z.zbuffer - in) - static_cast<std::size_t>(z.num_bits >> 3);
    if (ok) return inflate_end::finished;
    return std::strcmp(stbi__g_failure_reason, "output buffer limit") == 0 ? inflate_end::output_full : inflate_end::damaged;
}
