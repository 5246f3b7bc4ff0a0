// The browser program's picture state (kurel_recovery.js): while the picture
// or the palette has changes no save took in, leaving the page brings up the
// browser's own question; after every change the picture and palette in
// force go to the store as this page's recovery copy, at most once a second
// (read when the copy is written: the program has gone on by then).
// At start the copies that closed pages left unsaved are offered back.
#include "platform/platform.h"
#include "platform/web/web_page.h"

void publish_program_state(const std::uint8_t* const pages[published_page_count], const std::uint8_t* palette) {
    // Frame, stage, backdrop, canvas, clipboard: the copy is of the canvas.
    kurel_publish_picture(pages[3], palette);
}

void picture_state_changed(bool unsaved) { kurel_picture_state(unsaved ? 1 : 0); }

bool recovered_picture(std::uint8_t* picture, std::uint8_t* palette) {
    // The page's question takes the keys while it is up.
    keys_to_page(true);
    const bool restore = kurel_offer_recovery(picture, palette) != 0;
    keys_to_page(false);
    return restore;
}

void recovered_picture_stored(bool stored) { kurel_recovery_stored(stored ? 1 : 0); }
