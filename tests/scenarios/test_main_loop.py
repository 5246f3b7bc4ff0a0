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


def test_f1_opens_the_help_a_frame_after_the_key_and_semicolon_at_once():
    # F1 is 0 and then the scan code 59 (";"): the 0 is read in one frame and
    # the 59 in the next.
    for keys, frames_until_help in (("key f1", 2), ("type ;", 1)):
        r = ks.run(ks.READY + "wait 2\n" + keys + "\nwait 1\nshot one.raw\nwait 1\nshot two.raw\n"
                   + "key enter\n" * 4 + "wait 3\n" + ks.QUIT)
        ks.expect(r.code == 0, "quits normally", r)
        shown = [ks.pixel(shot(r, name), 0, 50) == BLUE for name in ("one.raw", "two.raw")]
        ks.expect(shown == [frames_until_help == 1, True],
                  "%s: help shown %d frame(s) later" % (keys, frames_until_help), r)


def test_extended_keys_act_as_the_character_of_their_scan_code():
    # Insert (82) acts as R: the swatches.
    r = ks.run(ks.READY + "wait 2\nkey insert\nwait 3\nshot swatches.raw\n" + ks.QUIT)
    ks.expect(ks.pixel(shot(r, "swatches.raw"), 5, 5) == WHITE, "Insert shows the swatches", r)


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


# The digits of the font, for reading the frame-rate text.
DIGITS = {
    "0": (".###.", "#...#", "#...#", "#...#", ".###."), "1": ("..#..", ".##..", "..#..", "..#..", ".###."),
    "2": (".###.", "#...#", "..##.", ".#...", "#####"), "3": ("#####", "...#.", "..#..", "...#.", "#####"),
    "4": ("...#.", "..##.", ".#.#.", "#####", "...#."), "5": ("#####", "#....", "####.", "....#", "####."),
    "6": (".####", "#....", "####.", "#...#", ".###."), "7": ("#####", "....#", "...#.", "..#..", "..#.."),
    "8": (".###.", "#...#", ".###.", "#...#", ".###."), "9": (".###.", "#...#", ".####", "...#.", "..#.."),
}


def fps_shown(pixels):
    """The number after "fps: " at (265, 0), in ui_light_gray."""
    text = ""
    for i in range(3):
        x = 265 + 6 * (5 + i)
        cells = tuple("".join("#" if ks.pixel(pixels, x + c, r) == LIGHT_GRAY else "." for c in range(5))
                      for r in range(5))
        digit = [d for d, glyph in DIGITS.items() if glyph == cells]
        if not digit:
            break
        text += digit[0]
    return int(text) if text else None


def test_fps_counts_the_frames_of_the_last_whole_second():
    # The DOS seconds change at frames 140 and 210; the frame loop starts
    # at about frame 127 and shows 0 until the first change.
    r = ks.run(ks.EDIT + "type f\nwait 135\nshot before.raw\nwait 10\nshot first.raw\nwait 70\nshot second.raw\n"
               + ks.QUIT)
    ks.expect(r.code == 0, "quits normally", r)
    before, first, second = (fps_shown(shot(r, name)) for name in ("before.raw", "first.raw", "second.raw"))
    ks.expect(before == 0, "fps: 0 before the seconds first change (%s)" % before, r)
    ks.expect(first is not None and 1 <= first <= 14, "the frames of the loop's first part-second (%s)" % first, r)
    ks.expect(second is not None and 60 <= second <= 70, "about 70 frames in a whole second (%s)" % second, r)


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
        shot held.raw
        release
        wait 3
        shot after.raw
    """ + ks.QUIT)
    view = shot(r, "view.raw")
    ks.expect(LIGHT_GREEN in view[191 * 320 + 11:191 * 320 + 130], "light text of 'hit mouse button...'", r)
    ks.expect(view[:150 * 320] == bytes(150 * 320), "the untouched clipboard is black", r)
    ks.expect(shot(r, "still.raw") == view, "a key press does not end the view", r)
    ks.expect(shot(r, "held.raw") == view, "the view lasts while the button is held", r)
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


def test_confirmed_quit_shows_the_frame_and_fades_it_out():
    r = ks.run(ks.READY + "mouse 100 50\nwait 2\nkey esc\nwait 3\nkey enter\nwait 20\nshot fading.raw\n")
    ks.expect(r.code == 0 and r.stderr == "", "the program ends by itself with 0", r)
    pixels, dac = r.raw_shot("fading.raw")
    ks.expect(ks.pixel(pixels, 100, 50) == FACE and ks.pixel(pixels, 100, 70) == BLACK,
              "the frame after the question, with the cursor and without the box", r)
    ks.expect(0 < dac[3 * WHITE] < 63 and dac[3 * WHITE] == dac[3 * WHITE + 1] == dac[3 * WHITE + 2],
              "the DAC is dimming", r)


def test_quit_cancelled_changes_nothing():
    r = ks.run(ks.READY + ks.STROKE + "dump canvas before.raw\nkey esc\nwait 3\nkey esc\nwait 3\ndump canvas after.raw\n"
               + ks.QUIT)
    ks.expect(r.code == 0, "the later confirmed quit still ends with 0", r)
    ks.expect(r.dump("before.raw") == r.dump("after.raw"), "cancelling the question changes nothing", r)


if __name__ == "__main__":
    ks.main(globals())
