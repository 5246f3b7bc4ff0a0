// Fuzzes the readers of other tools' palette files: each either reads a
// palette of 6-bit components that writes back and reads the same, or
// leaves the palette as it was with a reason.
#include "files/formats/palette_formats.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (palette_format format :
         {palette_format::own, palette_format::gpl, palette_format::jasc, palette_format::act, palette_format::hex}) {
        reader_outputs out;
        std::string why;
        if (!decode_palette(format, input(data, size), out.palette, why)) {
            require(!why.empty());
            check_outputs(format_result::read_failed, out);
            continue;
        }
        for (std::uint8_t c : out.palette) require(c <= 63);
        palette_table back{};
        require(decode_palette(format, encode_palette(format, out.palette), back, why));
        require(back == out.palette);
    }
    return 0;
}
