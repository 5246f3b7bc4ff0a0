"""The copier and paster, the flips, the colour eraser and inverter, the
maximizer and the blur button, driven through kurel-headless and checked on
dumps of the canvas and the clipboard."""

import kurel_scenario as ks
from test_tools_drawing import BLACK, answer, at, click, drag, painted, pick, run, tool


def bar(x1, y1, x2, y2, colour):
    return tool("bar") + pick(colour) + drag([(x1, y1), (x2, y2)])


NEW_IMAGE = "key f4\nwait 3\nkey enter\nwait 3\n"

# Two halves of colours 40 and 100 over the drawing area, column 319 in colour 9.
HALVES = bar(0, 0, 159, 134, 40) + bar(160, 0, 319, 134, 100) + bar(319, 0, 319, 134, 9)


def page(r, name):
    return r.dump(name)[0]


def test_copy_the_drawing_area_and_paste_it_back():
    r = run(HALVES + "dump canvas original.raw\n" + tool("copier") + drag([(0, 0), (200, 100), (319, 190)]) +
            "dump canvas after_copy.raw\ndump clipboard clip.raw\n" + NEW_IMAGE + tool("paster") +
            drag([(50, 50), (0, 0)]) + "dump canvas pasted.raw\ntype c\nwait 3\nshot view.raw\npress left\nwait 2\n"
            "release\nwait 3\n")
    original = page(r, "original.raw")
    ks.expect(page(r, "after_copy.raw") == original, "the copier never changes the picture", r)
    clip = page(r, "clip.raw")
    ks.expect(clip[:135 * 320] == original[:135 * 320], "320 columns and 135 rows copied", r)
    pasted = page(r, "pasted.raw")
    for y in (0, 67, 134):
        ks.expect(pasted[320 * y:320 * y + 319] == original[320 * y:320 * y + 319], "columns 0..318 of row %d" % y, r)
        ks.expect(ks.pixel(pasted, 319, y) == BLACK, "column 319 is never pasted into", r)
    ks.expect(pasted[135 * 320:] == bytes(65 * 320), "nothing below row 134", r)
    view = r.raw_shot("view.raw")[0]
    ks.expect(view[:135 * 320] == clip[:135 * 320], "key C shows what the copier took", r)


def test_copier_up_and_left_takes_one_pixel_which_is_never_pasted():
    r = run(HALVES + tool("copier") + drag([(10, 10), (5, 5)]) + "dump clipboard clip.raw\n" + tool("paster") +
            "dump canvas before.raw\n" + drag([(100, 100), (120, 110)]) + "dump canvas after.raw\n")
    ks.expect(ks.pixel(page(r, "clip.raw"), 0, 0) == 40, "the pixel (10, 10)", r)
    ks.expect(page(r, "after.raw") == page(r, "before.raw"), "a single row is never pasted", r)


def test_transparent_and_opaque_paste():
    # The clipboard: a 20 x 10 piece with a black hole; pasted over colour 100.
    piece = bar(0, 0, 19, 9, 40) + bar(5, 2, 8, 5, 0)
    r = run(piece + tool("copier") + drag([(0, 0), (19, 9)]) + NEW_IMAGE + bar(0, 0, 319, 134, 100) + tool("paster") +
            drag([(50, 50)]) + "dump canvas transparent.raw\n" +
            tool("paster", "right") + "key backspace\ntype 2\nkey enter\nwait 5\nkey enter\nwait 5\n" +
            drag([(50, 80)]) + "dump canvas opaque.raw\n")
    transparent, opaque = page(r, "transparent.raw"), page(r, "opaque.raw")
    ks.expect(ks.pixel(transparent, 50, 50) == 40 and ks.pixel(transparent, 56, 53) == 100,
              "colour 0 lets the picture show through", r)
    ks.expect(ks.pixel(opaque, 50, 80) == 40 and ks.pixel(opaque, 56, 83) == BLACK, "opaque copies colour 0 too", r)


def test_paste_near_the_corner_is_moved_up_and_cut():
    r = run(bar(0, 0, 9, 9, 40) + tool("copier") + drag([(0, 0), (9, 9)]) + NEW_IMAGE + tool("paster") +
            drag([(200, 100), (315, 130)]) + "dump canvas corner.raw\n")
    ks.expect(painted(page(r, "corner.raw")) == {(x, y) for x in range(315, 319) for y in range(125, 135)},
              "columns 315..318, rows 125..134", r)


def test_flips_and_inverter():
    three = tool("line") + pick(1) + click(10, 10) + pick(2) + click(11, 10) + pick(3) + click(12, 10)
    r = run(three + tool("flip horizontally") + drag([(10, 10), (12, 10)]) + "dump canvas h.raw\n" + tool("flip vertically") +
            drag([(10, 10), (12, 10)]) + "dump canvas v.raw\n" + tool("flip vertically") + drag([(10, 10), (12, 12)]) +
            "dump canvas v3.raw\n" + pick(15) + tool("colour inverter") + drag([(12, 12)]) + "dump canvas inverted.raw\n")
    h = page(r, "h.raw")
    ks.expect([ks.pixel(h, x, 10) for x in (10, 11, 12)] == [3, 2, 1], "A, B, C becomes C, B, A", r)
    ks.expect(page(r, "v.raw") == h, "flipping one row vertically changes nothing", r)
    v3 = page(r, "v3.raw")
    ks.expect([ks.pixel(v3, x, 12) for x in (10, 11, 12)] == [3, 2, 1] and ks.pixel(v3, 10, 10) == 0,
              "three rows flipped vertically", r)
    ks.expect(ks.pixel(page(r, "inverted.raw"), 12, 12) == 1 ^ 15, "colour 1 XOR 15", r)


def test_inverter_colour_3_with_15_gives_12():
    r = run(bar(40, 40, 60, 60, 3) + pick(15) + tool("colour inverter") + drag([(45, 45), (50, 50)]) + "dump canvas i.raw\n")
    i = page(r, "i.raw")
    ks.expect(ks.pixel(i, 45, 45) == 12 and ks.pixel(i, 50, 50) == 12 and ks.pixel(i, 51, 50) == 3, "45..50 only", r)


def test_eraser_square_above_the_panel():
    # Size 10 at (100, 133): the square is pushed up to rows 124..134.
    r = run(bar(0, 0, 319, 134, 40) + pick(40, "right") + pick(15) + tool("colour eraser") + drag([(50, 50), (100, 133)]) +
            "dump canvas e.raw\n")
    e = page(r, "e.raw")
    ks.expect({p for p in painted(e) if ks.pixel(e, *p) == 15} == {(x, y) for x in range(95, 106) for y in range(124, 135)},
              "x 95..105, y 124..134, only at the release point", r)


def test_eraser_larger_than_the_drawing_area():
    r = run(bar(0, 0, 319, 134, 40) + pick(40, "right") + pick(15) + tool("colour eraser", "right") +
            answer("type 255\n") + tool("colour eraser") +
            drag([(300, 100)]) + "dump canvas e.raw\n")
    e = page(r, "e.raw")
    ks.expect({p for p in painted(e) if ks.pixel(e, *p) == 15} == {(x, y) for x in range(64, 320) for y in range(135)},
              "cut to the drawing area: x 64..319, y 0..134", r)
    ks.expect(e[135 * 320:] == bytes(65 * 320), "nothing below it", r)


def maximizer_edit(button):
    # Opened at (0, 0); the box at (50, 10): its first cell at (55, 18), "ok" at (70, 115), "cancel" at (120, 115).
    end = (70, 115) if button == "ok" else (120, 115)
    return tool("maximizer") + click(0, 0) + click(55, 18) + click(*end)


def test_maximizer_ok_keeps_and_cancel_drops_the_edit():
    r = run(bar(0, 0, 40, 40, 40) + pick(9) + "dump canvas before.raw\n" + maximizer_edit("cancel") +
            "dump canvas cancelled.raw\n" + maximizer_edit("ok") + "dump canvas kept.raw\n")
    before = page(r, "before.raw")
    ks.expect(page(r, "cancelled.raw") == before, "cancel leaves the picture", r)
    kept = page(r, "kept.raw")
    ks.expect(ks.pixel(kept, 0, 0) == 9 and kept[1:] == before[1:], "ok keeps pixel (0, 0) only", r)


def test_maximizer_marks_and_shows_the_square():
    r = run(pick(15) + tool("maximizer") + at(300, 130) + "press left\nwait 2\nshot mark.raw\nrelease\nwait 3\n"
            "shot box.raw\n" + click(120, 115))
    mark = r.raw_shot("mark.raw")[0]
    marked = {(x, y) for x in range(250, 320) for y in range(80, 135) if ks.pixel(mark, x, y) == 15}
    ks.expect(marked == {(x, y) for x in range(289, 319) for y in range(105, 135)}, "x 289..318, y 105..134", r)
    box = r.raw_shot("box.raw")[0]
    # The box's first cell shows pixel (289, 105), marked no more: colour 0 at (55..57, 18..20).
    ks.expect(ks.pixel(box, 55, 18) == 0 and ks.pixel(box, 50, 10) != 0, "the box with its cells", r)


def test_blur_of_a_single_pixel():
    r = run(tool("line") + pick(100) + click(10, 10) + at(300, 173) + "press left\nwait 1\nrelease\nwait 2\n"
            "dump canvas blurred.raw\n")
    blurred = page(r, "blurred.raw")
    expected = {(10, 9): 25, (11, 9): 6, (12, 9): 1, (9, 10): 25, (10, 10): 12, (11, 10): 4, (12, 10): 1,
                (9, 11): 6, (10, 11): 4, (11, 11): 2, (9, 12): 1, (10, 12): 1}
    got = {p: ks.pixel(blurred, *p) for p in painted(blurred)}
    ks.expect(got == expected, "one pass: the twelve values, %r" % got, r)


def blurred_in_place(picture, passes):
    p = bytearray(picture)
    for _ in range(passes):
        for y in range(1, 199):
            for x in range(1, 319):
                i = x + 320 * y
                p[i] = (p[i + 320] + p[i - 1] + p[i + 1] + p[i - 320]) // 4
    return bytes(p)


def test_blur_once_per_frame_while_held():
    r = run(bar(100, 50, 140, 80, 200) + "dump canvas sharp.raw\n" + at(300, 173) + "press left\nwait 3\nrelease\n"
            "wait 2\ndump canvas blurred.raw\n")
    ks.expect(page(r, "blurred.raw") == blurred_in_place(page(r, "sharp.raw"), 3), "three frames, three passes", r)


if __name__ == "__main__":
    ks.main(globals())
