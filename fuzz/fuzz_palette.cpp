// Fuzzes the palette file reader.
#include "files/formats/palette_file.h"
#include "fuzz_support.h"

// Decodes the input as a palette and requires that it loads exactly when it has at least
// palette_file_bytes bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_outputs out;
    format_result result = decode_palette_file(input(data, size), out.palette);
    check_outputs(result, out);
    require((result == format_result::loaded) == (size >= palette_file_bytes));
    return 0;
}
