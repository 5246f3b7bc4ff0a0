// The browser program's picture state (kurel_recovery.js): while the picture
// or the palette has changes no save took in, leaving the page brings up the
// browser's own question; after every change the picture and palette in
// force go to the store as this page's recovery copy, at most once a second.
// At start the copies that closed pages left unsaved are offered back.
#include "platform/platform.h"
#include "platform/web/web_page.h"

#include <cstring>

namespace {

constexpr std::size_t picture_bytes = 64000;
constexpr std::size_t palette_bytes = 768;

const std::uint8_t* canvas = nullptr;
const std::uint8_t* palette_in_force = nullptr;
// The picture and palette in force at the latest change, as the copy keeps them.
std::uint8_t copy[picture_bytes + palette_bytes];

}  // namespace

void publish_program_state(const std::uint8_t* const pages[published_page_count], const std::uint8_t* palette) {
    canvas = pages[3];   // frame, stage, backdrop, canvas, clipboard
    palette_in_force = palette;
}

void picture_state_changed(bool unsaved) {
    if (canvas == nullptr || palette_in_force == nullptr) return;
    std::memcpy(copy, canvas, picture_bytes);
    std::memcpy(copy + picture_bytes, palette_in_force, palette_bytes);
    kurel_picture_state(copy, unsaved ? 1 : 0);
}

bool recovered_picture(std::uint8_t* picture, std::uint8_t* palette) {
    // The page's question takes the keys while it is up.
    keys_to_page(true);
    const bool restore = kurel_offer_recovery(copy) != 0;
    keys_to_page(false);
    if (!restore) return false;
    std::memcpy(picture, copy, picture_bytes);
    std::memcpy(palette, copy + picture_bytes, palette_bytes);
    return true;
}

void recovered_picture_stored(bool stored) { kurel_recovery_stored(stored ? 1 : 0); }
