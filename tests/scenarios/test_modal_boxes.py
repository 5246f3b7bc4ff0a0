"""Modal boxes on screen: the geometry of a question, dragging a box by its
body, and a control acting at the press of any button."""

import kurel_scenario as ks

LIGHT_GRAY, FACE, DARK_GRAY, BLACK = 7, 29, 8, 0



def shot(r, name):
    return r.raw_shot(name)[0]


def test_question_box_geometry():
    r = ks.run(ks.READY + "key f4\nwait 3\nshot box.raw\nkey esc\nwait 3\n" + ks.QUIT)
    box = shot(r, "box.raw")
    # "create new image?": 200 pixels wide from x1 = 60, y1 = 55 to y2 = 105.
    ks.expect(ks.pixel(box, 60, 70) == FACE and ks.pixel(box, 260, 70) == DARK_GRAY, "lit left, shaded right", r)
    ks.expect(ks.pixel(box, 100, 55) == FACE and ks.pixel(box, 100, 105) == DARK_GRAY, "lit top, shaded bottom", r)
    ks.expect(ks.pixel(box, 60, 105) == LIGHT_GRAY and ks.pixel(box, 260, 55) == LIGHT_GRAY, "the two corners", r)
    ks.expect(ks.pixel(box, 120, 70) == LIGHT_GRAY, "light gray body", r)
    # "ok" spans x1 + 20 .. x1 + 90, y2 - 17 .. y2 - 7, outlined in black.
    ks.expect(ks.pixel(box, 80, 88) == FACE and ks.pixel(box, 79, 90) == BLACK, "the ok button's edge and outline", r)
    ks.expect(ks.pixel(box, 200, 98) == DARK_GRAY and ks.pixel(box, 169, 93) == BLACK, "the cancel button", r)
    ks.expect(box[67 * 320 + 60:67 * 320 + 261].count(BLACK) > 10, "the question's text", r)


def test_box_follows_the_pointer_while_dragged():
    r = ks.run(ks.READY + """
        key f4
        wait 3
        mouse 160 65
        press left
        wait 2
        mouse 100 30
        wait 3
        shot dragged.raw
        release
        wait 3
        mouse 250 190
        wait 3
        shot released.raw
        key esc
        wait 3
    """ + ks.QUIT)
    for name in ("dragged.raw", "released.raw"):
        box = shot(r, name)
        # The centre follows the pointer with the top edge 5 pixels above it: x1 = 0, y1 = 25.
        ks.expect(ks.pixel(box, 0, 40) == FACE and ks.pixel(box, 200, 40) == DARK_GRAY, f"{name}: left, right", r)
        ks.expect(ks.pixel(box, 100, 25) == FACE and ks.pixel(box, 100, 75) == DARK_GRAY, f"{name}: top, bottom", r)
    ks.expect(r.code == 0, "the moved box still answers", r)


def test_control_acts_at_the_press_of_any_button():
    # The middle button starts no stroke, so it can be held over where the
    # question's "ok" will appear; the box acts in its first pass.
    r = ks.run(ks.READY + ks.STROKE + """
        dump canvas drawn.raw
        mouse 100 93
        press middle
        wait 2
        key f4
        wait 5
        release
        wait 3
        dump canvas after.raw
    """ + ks.QUIT)
    ks.expect(r.dump("drawn.raw")[0] != bytes(64000), "a stroke to clear", r)
    ks.expect(r.dump("after.raw")[0] == bytes(64000), "ok acted at once: the canvas is cleared", r)
    ks.expect(r.code == 0, "quits normally", r)


if __name__ == "__main__":
    ks.main(globals())
