"""Undo and redo: Ctrl+Z (code 26) and Ctrl+Y (code 25) in the main loop,
checked on dumps of the canvas and the palette in force after each key, and
on raw shots for the palette on the display."""

import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402
from test_tools_drawing import READY, at, click, drag, pick, tool  # noqa: E402

UNDO = "key 26\nwait 2\n"
REDO = "key 25\nwait 2\n"
BLUR_BUTTON = (300, 173)
PAL_BUTTON = (300, 160)


def dump(name):
    return "dump canvas %s.raw\n" % name


def run(script, files=None):
    r = ks.run(READY + script + ks.QUIT, files=files)
    ks.expect(r.code == 0, "the run ends with a confirmed quit", r)
    return r


def expect_same(r, pairs):
    """Each (later, earlier) pair of dumps holds the same picture and palette."""
    for later, earlier in pairs:
        ks.expect(r.read(later + ".raw") == r.read(earlier + ".raw"), "%s equals %s" % (later, earlier), r)


def bar(x1, y1, x2, y2, colour):
    return tool("bar") + pick(colour) + drag([(x1, y1), (x2, y2)])


def test_two_strokes_three_undos_three_redos():
    r = run(dump("s0") + drag([(50, 50), (80, 60)]) + dump("s1") + drag([(10, 100), (100, 20)]) + dump("s2") +
            UNDO + dump("u1") + UNDO + dump("u2") + UNDO + dump("u3") +
            REDO + dump("r1") + REDO + dump("r2") + REDO + dump("r3"))
    ks.expect(len({r.read(n + ".raw") for n in ("s0", "s1", "s2")}) == 3, "each stroke changed the picture", r)
    expect_same(r, [("u1", "s1"), ("u2", "s0"), ("u3", "s0"), ("r1", "s1"), ("r2", "s2"), ("r3", "s2")])


def test_a_new_stroke_after_an_undo_drops_the_redo():
    r = run(drag([(50, 50), (80, 60)]) + dump("s1") + drag([(10, 100), (100, 20)]) + UNDO +
            drag([(200, 30), (250, 90)]) + dump("s3") + REDO + dump("redo") + UNDO + dump("u1") + UNDO + dump("u2"))
    expect_same(r, [("redo", "s3"), ("u1", "s1")])
    ks.expect(r.dump("u2.raw")[0] == bytes(64000), "the first stroke undone: the empty picture", r)


def test_cancelled_stroke_and_copier_are_no_steps():
    cancelled = at(30, 30) + "press left\nwait 2\n" + at(90, 90) + "wait 2\npress both\nwait 2\nrelease\nwait 2\n"
    r = run(dump("s0") + drag([(50, 50), (80, 60)]) + dump("s1") + tool("line") + cancelled +
            tool("copier") + drag([(40, 40), (90, 70)]) + dump("s2") + UNDO + dump("u1") + UNDO + dump("u2"))
    expect_same(r, [("s2", "s1"), ("u1", "s0"), ("u2", "s0")])


# One stroke of every tool that commits, each over the last; then undo walks
# back through them one at a time, and redo forward again. The text tool
# reads Ctrl+Z as a character of its text, which undoes nothing.
STROKES = [
    ("free hand", drag([(20, 20), (60, 40), (90, 10)])),
    ("line", drag([(5, 120), (150, 60)])),
    ("rectangle", drag([(100, 5), (140, 45)])),
    ("circle", drag([(200, 60), (230, 60)])),
    ("bar", drag([(160, 90), (200, 120)])),
    ("text", click(10, 80) + "type ab\nkey 26\ntype c\nkey esc\nwait 10\n"),
    ("spray", drag([(250, 20), (270, 30)])),
    ("paster", drag([(260, 100)])),
    ("flip horizontally", drag([(0, 0), (100, 60)])),
    ("flip vertically", drag([(50, 30), (200, 130)])),
    ("colour eraser", drag([(60, 100), (100, 110)])),
    ("colour inverter", drag([(120, 40), (220, 100)])),
    ("maximizer", click(0, 0) + click(55, 18) + click(58, 18) + click(70, 115)),
]


def test_every_committing_tool_is_one_step():
    script = bar(0, 0, 319, 134, 40) + bar(0, 0, 15, 10, 100) + tool("copier") + drag([(0, 0), (30, 20)]) + pick(15)
    script += pick(40, "right") + dump("before0")
    for k, (name, stroke) in enumerate(STROKES):
        script += tool(name) + stroke + dump("before%d" % (k + 1))
    for k in range(len(STROKES), 0, -1):
        script += UNDO + dump("undo%d" % k)
    script += REDO * len(STROKES) + dump("redone")
    r = run(script)
    for k, (name, _) in enumerate(STROKES, 1):
        ks.expect(r.read("before%d.raw" % k) != r.read("before%d.raw" % (k - 1)), name + " changed the picture", r)
        ks.expect(r.read("undo%d.raw" % k) == r.read("before%d.raw" % (k - 1)), name + ": one undo takes it back", r)
    expect_same(r, [("redone", "before%d" % len(STROKES))])
    # Ctrl+Z inside the text tool left the strokes before the text in place.
    text_before, text_after = r.dump("before5.raw")[0], r.dump("before6.raw")[0]
    outside = [i for i in range(64000) if not (78 <= i // 320 <= 86 and 8 <= i % 320 <= 40)]
    ks.expect(all(text_before[i] == text_after[i] for i in outside), "the text changed only where it stands", r)


def test_saving_keeps_the_history():
    r = run(dump("s0") + drag([(50, 50), (80, 60)]) + "key f2\nwait 3\ntype pic\nwait 4\nkey enter\n" +
            fs.notice("saved.raw") + UNDO + dump("u1") + REDO + dump("r1"))
    fs.expect_box(r, "saved.raw", "done", fs.REST)
    ks.expect(r.exists("pic.K38"), "the picture was saved", r)
    ks.expect(r.read("u1.raw") == r.read("s0.raw"), "the stroke before the save is undone", r)


def picture(seed):
    return bytes((x * 3 + y * seed + (x ^ y)) % 256 for y in range(200) for x in range(320))


def palette(shift):
    return bytes((i * 7 + shift) % 64 for i in range(768))


def opening(name, shot):
    return "key f3\nwait 3\ntype %s\nkey enter\n" % name + fs.notice(shot)


def expect_on_display(r, shot, pal, what):
    ks.expect(r.raw_shot(shot)[1] == pal, what + ": the palette on the display", r)


def test_new_picture_and_pcx_opened():
    pcx_pixels, pcx_palette = picture(5), palette(3)
    r = run(drag([(50, 50), (80, 60)]) + dump("drawn") + "key f4\nwait 3\nkey enter\nwait 3\n" + dump("new") +
            UNDO + dump("u_new") + opening("pic.pcx", "opened.raw") + dump("pcx") +
            UNDO + "shot u_pcx_shot.raw\n" + dump("u_pcx") + REDO + "shot r_pcx_shot.raw\n" + dump("r_pcx"),
            files={"pic.pcx": fs.pcx_file(pcx_pixels, pcx_palette)})
    drawn, start_palette = r.dump("drawn.raw")
    ks.expect(r.dump("new.raw")[0] == bytes(64000), "F4 cleared the picture", r)
    expect_same(r, [("u_new", "drawn")])
    fs.expect_box(r, "opened.raw", "pcx file [pic.pcx] loaded", fs.REST)
    ks.expect(r.dump("pcx.raw") == (pcx_pixels, pcx_palette), "the PCX's picture and palette", r)
    ks.expect(r.dump("u_pcx.raw") == (drawn, start_palette), "undo: the old picture and palette", r)
    expect_on_display(r, "u_pcx_shot.raw", start_palette, "undo")
    ks.expect(r.dump("r_pcx.raw") == (pcx_pixels, pcx_palette), "redo: the PCX's picture and palette", r)
    expect_on_display(r, "r_pcx_shot.raw", pcx_palette, "redo")


def bit_file(pal):
    """A 10x10 clipboard picture of index 9 with the palette pal."""
    return b"BMP98n\0\0" + fs.le16(0, 0, 9, 9) + bytes([9] * 100) + pal


def test_a_clipboard_picture_opened_is_a_step_of_its_palette():
    bit_palette = palette(9)
    r = run(choose(1) + dump("pal2") + opening("clip.bit", "opened.raw") + dump("bit") +
            "dump clipboard clip_before.raw\n" + tool("line") + drag([(20, 20), (120, 90)]) + dump("line") +
            UNDO + dump("u1") + UNDO + "shot u2_shot.raw\n" + dump("u2") +
            REDO + dump("r1") + REDO + "shot r2_shot.raw\n" + dump("r2") + "dump clipboard clip_after.raw\n",
            files={"clip.bit": bit_file(bit_palette)})
    fs.expect_box(r, "opened.raw", "bitmap [clip.bit] loaded into clipboard", fs.REST)
    pal2_pixels, pal2 = r.dump("pal2.raw")
    line_pixels, line_palette = r.dump("line.raw")
    ks.expect(r.dump("bit.raw") == (pal2_pixels, bit_palette), "the BIT's palette in force, the picture kept", r)
    ks.expect(line_pixels != pal2_pixels and line_palette == bit_palette, "the line drawn in that palette", r)
    ks.expect(r.dump("u1.raw") == (pal2_pixels, bit_palette), "the first undo takes back the line", r)
    ks.expect(r.dump("u2.raw") == (pal2_pixels, pal2), "the second the BIT's palette", r)
    expect_on_display(r, "u2_shot.raw", pal2, "two undos")
    ks.expect(r.dump("r1.raw") == (pal2_pixels, bit_palette), "a redo brings the BIT's palette back", r)
    ks.expect(r.dump("r2.raw") == (line_pixels, bit_palette), "and the next the line, in that palette", r)
    expect_on_display(r, "r2_shot.raw", bit_palette, "two redos")
    ks.expect(r.read("clip_after.raw")[:64000] == r.read("clip_before.raw")[:64000],
              "the clipboard is no part of a step", r)


def choose(k):
    return fs.click(*PAL_BUTTON) + "wait 2\n" + fs.click(95 + 35 * k, 95) + "wait 3\n"


def test_palette_chosen_then_undone():
    r = run(dump("pal1") + choose(1) + dump("pal2") + UNDO + "shot undone.raw\n" + dump("undone") +
            REDO + "shot redone.raw\n" + dump("redone"))
    _, pal1 = r.dump("pal1.raw")
    _, pal2 = r.dump("pal2.raw")
    ks.expect(pal1 != pal2, "pal2 changed the palette", r)
    expect_same(r, [("undone", "pal1"), ("redone", "pal2")])
    expect_on_display(r, "undone.raw", pal1, "undo")
    expect_on_display(r, "redone.raw", pal2, "redo")


def test_one_blur_hold_is_one_step():
    r = run(bar(100, 50, 140, 80, 200) + dump("sharp") + at(*BLUR_BUTTON) + "press left\nwait 4\nrelease\nwait 2\n" +
            dump("blurred") + at(*BLUR_BUTTON) + "press left\nwait 2\nrelease\nwait 2\n" + dump("twice") +
            UNDO + dump("u1") + UNDO + dump("u2") + UNDO + dump("u3"))
    ks.expect(r.read("blurred.raw") != r.read("sharp.raw"), "the hold blurred the picture", r)
    expect_same(r, [("u1", "blurred"), ("u2", "sharp")])
    ks.expect(r.dump("u3.raw")[0] == bytes(64000), "the third undo takes back the bar", r)


def test_hundred_and_one_strokes_hundred_undos():
    points = [(5 + 3 * (i % 100), 5 + 40 * (i // 100)) for i in range(101)]
    script = "".join(click(x, y) for x, y in points) + dump("drawn") + UNDO * 100 + dump("hundred") + UNDO + \
        dump("all")
    r = run(script)
    ks.expect(sum(1 for v in r.dump("drawn.raw")[0] if v) == 101, "101 pixels drawn", r)
    left = [i for i, v in enumerate(r.dump("hundred.raw")[0]) if v]
    ks.expect(left == [points[0][0] + 320 * points[0][1]], "only the first pixel remains: %r" % left[:5], r)
    ks.expect(r.dump("all.raw")[0] == bytes(64000), "and the 101st undo takes it back too", r)


# Steps of every kind, and undos and redos among them, in random orders
# (fixed seeds): at every point the picture and the palette in force are those
# the steps so far leave, and walking the whole history back and forward
# again ends where it began, with the clipboard never touched.
WALK_FILES = {"a.kr3": fs.kr3_file(picture(2), palette(1)), "b.pcx": fs.pcx_file(picture(4), palette(5)),
              "c.bit": bit_file(palette(13)), "d.bit": bit_file(palette(17)), "u.pal": palette(21)}
SHAPES = ["free hand", "line", "rectangle", "circle", "bar", "spray", "colour inverter", "flip horizontally"]


def random_action(rng):
    """(kind, script) of one action; the kinds "undo" and "redo" are keys."""
    kind = rng.choice(["shape", "shape", "maximizer", "blur", "new", "open", "bit", "palette", "user", "undo",
                       "undo", "redo"])
    if kind == "shape":
        points = [(rng.randrange(320), rng.randrange(135)) for _ in range(rng.randrange(2, 4))]
        return kind, tool(rng.choice(SHAPES)) + pick(rng.randrange(256)) + drag(points)
    if kind == "maximizer":
        return kind, tool("maximizer") + STROKES[-1][1]
    if kind == "blur":
        return kind, at(*BLUR_BUTTON) + "press left\nwait %d\nrelease\nwait 2\n" % rng.randrange(2, 5)
    if kind == "new":
        return kind, "key f4\nwait 3\nkey enter\nwait 3\n"
    if kind in ("open", "bit"):
        name = rng.choice(["a.kr3", "b.pcx"] if kind == "open" else ["c.bit", "d.bit"])
        return kind, opening(name, "notice.raw")
    if kind == "palette":
        return kind, choose(rng.randrange(4))
    if kind == "user":
        return kind, choose(4) + "type u\nkey enter\nwait 30\n"
    return kind, UNDO if kind == "undo" else REDO


def test_walking_the_whole_history_back_and_forth():
    for seed in (1, 2, 3, 4, 5):
        rng = random.Random(seed)
        actions = [random_action(rng) for _ in range(16)]
        script = dump("a0")
        for i, (_, action) in enumerate(actions, 1):
            script += action + dump("a%d" % i)
        script += "dump clipboard clip_before.raw\n"
        walk = len(actions) + 1   # more than there are steps: the extra keys do nothing
        script += "".join(UNDO + dump("back%d" % k) for k in range(1, walk + 1))
        script += "".join(REDO + dump("forth%d" % k) for k in range(1, walk + 1))
        script += "shot walked.raw\ndump clipboard clip_after.raw\n"
        r = run(script, files=WALK_FILES)

        # The states the steps leave, and those undone that a redo brings back.
        done, undone = [r.read("a0.raw")], []
        for i, (kind, _) in enumerate(actions, 1):
            now = r.read("a%d.raw" % i)
            what = "seed %d, action %d (%s)" % (seed, i, kind)
            if kind == "undo":
                if len(done) > 1:
                    undone.append(done.pop())
                ks.expect(now == done[-1], what + ": the state before the latest step", r)
            elif kind == "redo":
                if undone:
                    done.append(undone.pop())
                ks.expect(now == done[-1], what + ": the state after the step redone", r)
            elif now != done[-1]:
                done.append(now)
                undone = []
        # Back to the first state; forward through the steps in effect, back
        # to where the walk began, and on through those still to be redone.
        history = done + undone[::-1]
        for k in range(1, walk + 1):
            ks.expect(r.read("back%d.raw" % k) == done[max(len(done) - 1 - k, 0)], "seed %d, undo %d" % (seed, k), r)
            ks.expect(r.read("forth%d.raw" % k) == history[min(k, len(history) - 1)], "seed %d, redo %d" % (seed, k), r)
        if len(done) > 1:
            ks.expect(r.read("forth%d.raw" % (len(done) - 1)) == r.read("a%d.raw" % len(actions)),
                      "seed %d: as many redos as undos end where the walk began" % seed, r)
        expect_on_display(r, "walked.raw", history[-1][64000:], "seed %d after the walk" % seed)
        ks.expect(r.read("clip_after.raw")[:64000] == r.read("clip_before.raw")[:64000],
                  "seed %d: the walk left the clipboard alone" % seed, r)


if __name__ == "__main__":
    ks.main(globals())
