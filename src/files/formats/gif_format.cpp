// GIF decoding in memory with giflib: the file's blocks are walked first
// (gif_blocks.cpp), then giflib decodes the first image line by line.
#include "files/formats/gif_format.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/formats/gif_blocks.h"

namespace {

// Decodes the first frame in two passes over the same bytes. walk_gif_blocks checks the file and
// measures the frame, then giflib reads it again from byte 0 through a memory_input cursor reached
// by the file's UserData. The walk's sizes, not giflib's, set the line buffer and the copy loop.
// The picture is built locally and moved to the caller only on success.
struct memory_input {
    std::span<const std::uint8_t> bytes;
    std::size_t position;
};

// giflib's read callback. A count below n, down to 0 at the end of the bytes, tells giflib that
// the input ran out. position never passes the size, so the subtraction cannot wrap.
int read_from_memory(GifFileType* gif, GifByteType* out, int n) {
    auto* input = static_cast<memory_input*>(gif->UserData);
    const std::size_t take = std::min<std::size_t>(std::size_t(std::max(n, 0)), input->bytes.size() - input->position);
    std::memcpy(out, input->bytes.data() + input->position, take);
    input->position += take;
    return static_cast<int>(take);
}

const char* reason_of(int error) {
    // GifErrorString gives null for a code it does not know, and a null must not reach
    // std::string.
    const char* text = GifErrorString(error);
    return text != nullptr ? text : "not a readable GIF";
}

// Reads the records up to the first image and its lines into picture.
bool read_first_image(GifFileType* gif, const gif_walk& walk, indexed_picture& picture) {
    std::vector<GifPixelType> line(static_cast<std::size_t>(walk.width));
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
            // Every sub-block has to be read past, until giflib gives null, before the next record
            // type can be read.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) {
            // giflib reported no error here, so one is set for decode_gif to turn into its reason.
            gif->Error = D_GIF_ERR_WRONG_RECORD;
            return false;
        }
        if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
        for (int n = 0; n < walk.height; ++n) {
            if (DGifGetLine(gif, line.data(), walk.width) == GIF_ERROR) return false;
            // giflib hands over lines in file order, so interlaced ones are put in their place
            // here.
            const int y = walk.top + gif_frame_row(walk, n);
            std::memcpy(picture.pixels.data() + std::size_t(y) * walk.screen_width + walk.left, line.data(),
                        line.size());
        }
        return true;
    }
}

}  // namespace

gif_result decode_gif(std::span<const std::uint8_t> bytes, indexed_picture& picture, std::string& why) {
    gif_walk walk;
    if (gif_result walked = walk_gif_blocks(bytes, walk, why); walked != gif_result::decoded) return walked;
    memory_input input{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, read_from_memory, &error);
    if (gif == nullptr) {
        why = reason_of(error);
        return gif_result::damaged;
    }
    indexed_picture result;
    start_gif_picture(bytes, walk, result);
    const bool read = read_first_image(gif, walk, result);
    // The reason is taken before DGifCloseFile frees gif.
    if (!read) why = reason_of(gif->Error);
    DGifCloseFile(gif, &error);
    if (!read) return gif_result::damaged;
    picture = std::move(result);
    return gif_result::decoded;
}
