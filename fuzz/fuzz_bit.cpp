// Fuzzes the BIT reader: a loaded clipboard fits the page, and nothing
// outside its rectangle is set.
#include "files/formats/picture_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_outputs out;
    clipboard_extent extent{-5, -5};
    format_result result = decode_bit(input(data, size), out.picture.data(), out.palette, extent);
    check_outputs(result, out);
    if (result == format_result::loaded) {
        require(extent.width >= 1 && extent.width <= page_width);
        require(extent.last_row >= 0 && extent.last_row < page_height);
        for (int y = 0; y < page_height; ++y)
            for (int x = 0; x < page_width; ++x)
                if (x >= extent.width || y > extent.last_row) require(out.picture[y * page_width + x] == 0);
    } else {
        require(extent.width == -5 && extent.last_row == -5);
    }
    return 0;
}
