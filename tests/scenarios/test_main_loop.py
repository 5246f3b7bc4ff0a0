"""The frame loop's keyboard commands: help pages, Tab, F, R, X, C, F4 and
Esc, driven through kurel-headless and checked on shots and dumps."""

import kurel_scenario as ks

# UI colour roles in built-in palette 1.
BLUE, RED, LIGHT_GREEN, LIGHT_GRAY, FACE, WHITE, YELLOW, BLACK = 1, 4, 48, 7, 29, 15, 44, 0




def shot(r, name):
    pixels, _ = r.raw_shot(name)
    return pixels


def test_help_pages_turn_only_on_enter():
    r = ks.run(ks.READY + """
        wait 2
        key f1
        wait 3
        shot page1.raw
        key esc
        wait 3
        shot page1_after_esc.raw
        key enter
        wait 3
        shot page2.raw
        key enter
        wait 3
        shot page3.raw
        key enter
        wait 3
        shot closing.raw
        key enter
        wait 3
        shot after.raw
    """ + ks.QUIT)
    ks.expect(r.code == 0, "quits normally", r)
    page1, page2, page3 = shot(r, "page1.raw"), shot(r, "page2.raw"), shot(r, "page3.raw")
    for page in (page1, page2, page3):
        ks.expect(ks.pixel(page, 0, 50) == BLUE, "the background is ui_blue", r)
        ks.expect(ks.pixel(page, 0, 5) == RED and ks.pixel(page, 319, 195) == RED, "red title and bottom strips", r)
        ks.expect(WHITE in page[192 * 320:197 * 320], "the 'press [enter]...' line", r)
    ks.expect(shot(r, "page1_after_esc.raw") == page1, "Esc does not turn the page", r)
    ks.expect(page1 != page2 != page3, "three different pages", r)
    # "how to:" heading of page 1 in ui_yellow at (10, 14).
    ks.expect(YELLOW in page1[14 * 320 + 10:14 * 320 + 60], "the yellow heading", r)
    closing = shot(r, "closing.raw")
    ks.expect(ks.pixel(closing, 0, 50) == BLUE, "the closing notice shows page 3 behind it", r)
    ks.expect(ks.pixel(closing, 100, 70) == LIGHT_GRAY, "the notice's body", r)
    ks.expect(ks.pixel(shot(r, "after.raw"), 0, 50) == BLACK, "back to the picture", r)


def test_tab_hides_and_shows_the_panel():
    r = ks.run(ks.READY + "wait 2\nshot shown.raw\nkey tab\nwait 3\nshot hidden.raw\nkey tab\nwait 3\nshot again.raw\n"
               + ks.QUIT)
    shown, hidden = shot(r, "shown.raw"), shot(r, "hidden.raw")
    ks.expect(shown[135 * 320:136 * 320] == bytes(320), "row 135 is the panel's black outline", r)
    ks.expect(ks.pixel(shown, 318, 137) == LIGHT_GRAY, "the panel's background", r)
    ks.expect(hidden[136 * 320:] == bytes(64 * 320), "without the panel the black canvas fills the screen", r)
    ks.expect(shot(r, "again.raw") == shown, "Tab again brings it back", r)


def test_fps_text_and_swatches():
    r = ks.run(ks.READY + "wait 2\ntype fr\nwait 3\nshot both.raw\n" + ks.QUIT)
    both = shot(r, "both.raw")
    ks.expect(LIGHT_GRAY in bytes(both[y * 320 + x] for y in range(0, 5) for x in range(265, 320)),
              "'fps: ' drawn at (265, 0)", r)
    swatches = [WHITE, YELLOW, None, None, None, LIGHT_GREEN, None, 8, LIGHT_GRAY, 6, None, 4, None, None, BLUE,
                BLACK]
    for i, colour in enumerate(swatches):
        if colour is not None:
            ks.expect(ks.pixel(both, 10 * i + 5, 5) == colour, f"swatch {i}", r)
    ks.expect(ks.pixel(both, 5, 10) == WHITE and ks.pixel(both, 5, 11) == BLACK, "swatches span rows 0..10", r)


def test_x_switches_the_cursor_between_xor_and_plain():
    r = ks.run(ks.READY + "mouse 318 137\nwait 3\nshot xor.raw\ntype x\nwait 3\nshot plain.raw\n" + ks.QUIT)
    ks.expect(ks.pixel(shot(r, "xor.raw"), 318, 137) == LIGHT_GRAY ^ FACE, "XOR cursor over the panel", r)
    ks.expect(ks.pixel(shot(r, "plain.raw"), 318, 137) == FACE, "plain cursor in ui_face", r)


def test_clipboard_view_ends_only_on_a_mouse_button():
    r = ks.run(ks.READY + """
        wait 2
        type c
        wait 3
        shot view.raw
        type a
        wait 3
        shot still.raw
        press left
        wait 3
        release
        wait 3
        shot after.raw
    """ + ks.QUIT)
    view = shot(r, "view.raw")
    ks.expect(LIGHT_GREEN in view[191 * 320 + 11:191 * 320 + 130], "light text of 'hit mouse button...'", r)
    ks.expect(view[:150 * 320] == bytes(150 * 320), "the untouched clipboard is black", r)
    ks.expect(shot(r, "still.raw") == view, "a key press does not end the view", r)
    ks.expect(ks.pixel(shot(r, "after.raw"), 318, 137) == LIGHT_GRAY, "the panel is back after the click", r)


def test_new_image_asks_first_and_keeps_the_palette():
    r = ks.run(ks.READY + ks.STROKE + """
        dump canvas drawn.raw
        key f4
        wait 3
        key esc
        wait 3
        dump canvas kept.raw
        key f4
        wait 3
        key enter
        wait 3
        dump canvas cleared.raw
    """ + ks.QUIT)
    drawn, palette = r.dump("drawn.raw")
    ks.expect(drawn != bytes(64000), "the stroke drew something", r)
    ks.expect(r.dump("kept.raw")[0] == drawn, "cancel leaves the canvas", r)
    cleared, palette_after = r.dump("cleared.raw")
    ks.expect(cleared == bytes(64000), "ok clears the whole canvas to 0", r)
    ks.expect(palette_after == palette, "the palette is untouched", r)


def test_quit_cancelled_changes_nothing():
    r = ks.run(ks.READY + ks.STROKE + "dump canvas before.raw\nkey esc\nwait 3\nkey esc\nwait 3\ndump canvas after.raw\n"
               + ks.QUIT)
    ks.expect(r.code == 0, "the later confirmed quit still ends with 0", r)
    ks.expect(r.dump("before.raw") == r.dump("after.raw"), "cancelling the question changes nothing", r)


if __name__ == "__main__":
    ks.main(globals())
