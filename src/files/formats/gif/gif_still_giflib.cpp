// A still GIF in memory through giflib's encoder: kurel-convert's GIF output.
// giflib has a static archive and cgif none, so the converter keeps its
// static link; the animations of the timelapse go through cgif.
#include <gif_lib.h>

#include <vector>

#include "files/formats/gif_writer.h"
#include "files/formats/palette_file.h"

namespace {

int append_bytes(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

bool put_picture(GifFileType* gif, const indexed_picture& picture) {
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {widened_component(picture.palette[3 * i]), widened_component(picture.palette[3 * i + 1]),
                      widened_component(picture.palette[3 * i + 2])};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    if (map == nullptr) return false;
    // The screen takes a copy of the map.
    bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    GifFreeMapObject(map);
    std::vector<GifPixelType> row(static_cast<std::size_t>(picture.width));
    for (int y = 0; ok && y < picture.height; ++y) {
        const std::uint8_t* from = picture.pixels.data() + static_cast<std::size_t>(y) * row.size();
        row.assign(from, from + row.size());
        ok = EGifPutLine(gif, row.data(), picture.width) == GIF_OK;
    }
    return ok;
}

}  // namespace

std::vector<std::uint8_t> encode_gif(const indexed_picture& picture) {
    std::vector<std::uint8_t> out;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 65535 || picture.height > 65535 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append_bytes, &error);
    if (gif == nullptr) return out;
    EGifSetGifVersion(gif, true);
    bool ok = put_picture(gif, picture);
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    if (!ok) out.clear();
    return out;
}
