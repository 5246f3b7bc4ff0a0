// The key buffer of key_buffer.h.
#include "platform/input/key_buffer.h"

namespace {

// The ring is kept as the place of its oldest code and a count, so empty and full differ and all
// 256 places can be used.
constexpr std::size_t key_buffer_size = 256;
std::uint8_t key_buffer[key_buffer_size];
std::size_t key_first = 0;
std::size_t key_count = 0;

}  // namespace

void put_key_codes(const std::uint8_t* codes, std::size_t count) {
    // With 255 codes waiting, an extended key's pair is dropped whole.
    if (key_count + count > key_buffer_size) return;
    for (std::size_t i = 0; i < count; ++i)
        key_buffer[(key_first + key_count++) % key_buffer_size] = codes[i];
}

bool key_codes_waiting() { return key_count > 0; }

std::uint8_t take_key_code() {
    const std::uint8_t code = key_buffer[key_first];
    key_first = (key_first + 1) % key_buffer_size;
    // The count is unsigned: taking from an empty ring would wrap it to a huge value.
    --key_count;
    return code;
}
