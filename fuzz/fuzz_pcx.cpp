// Fuzzes the PCX probe and decoder; a loaded picture must survive our own
// encoder and decoder unchanged.
#include "files/formats/pcx_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pcx_probe probe;
    format_result probed = probe_pcx_bytes(input(data, size), probe);
    reader_outputs out;
    format_result result = decode_pcx(input(data, size), out.picture.data(), out.palette, probe);
    check_outputs(result, out);
    require(probed == format_result::loaded || result == probed);
    if (result == format_result::loaded) {
        reader_outputs back;
        std::vector<std::uint8_t> again = encode_pcx(out.picture.data(), out.palette);
        require(decode_pcx(again, back.picture.data(), back.palette, probe) == format_result::loaded);
        require(back.picture == out.picture && back.palette == out.palette);
    }
    return 0;
}
