"""The timelapse: Ctrl+T (code 20) writes every change of the picture and of
the palette since the drawing began as an animated GIF, timelapse.gif or the
next free timelapse-N.gif. Read back by Pillow frame by frame, the GIF shows
the canvas and palette dumped after each change; gifsicle reads it without
a warning."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "file_boxes"))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "gif_writer"))
import file_scenarios as fs  # noqa: E402
import gif_check as gc  # noqa: E402
import kurel_scenario as ks  # noqa: E402
from test_tools_drawing import READY, drag, pick, tool  # noqa: E402

TIMELAPSE = "key 20\n"
UNDO = "key 26\nwait 2\n"
REDO = "key 25\nwait 2\n"
PAL_BUTTON = (300, 160)


def dump(name):
    return "dump canvas %s.raw\n" % name


def choose_palette(k):
    return fs.click(*PAL_BUTTON) + "wait 2\n" + fs.click(95 + 35 * k, 95) + "wait 3\n"


def run(script, files=None, options=(), links=None):
    r = ks.run(READY + script + ks.QUIT, files=files, options=list(options), links=links)
    ks.expect(r.code == 0, "the run ends with a confirmed quit", r)
    return r


def expect_frames(r, gif, states):
    """The GIF's frames are the dumped states, 0.1 s each and the last 2 s,
    looping forever; each later frame codes only its changed rectangle."""
    ks.expect(r.exists(gif), gif + " was written", r)
    frames, info, size = gc.pillow_frames(r.path(gif))
    dumps = [r.dump(s + ".raw") for s in states]
    ks.expect(size == (320, 200), "320x200: %r" % (size,), r)
    ks.expect(len(frames) == len(dumps), "%d frames, one more than the changes: %d" % (len(dumps), len(frames)), r)
    ks.expect(info.get("loop") == 0, "loops forever: %r" % info.get("loop"), r)
    for n, ((rgb, duration), (pixels, palette)) in enumerate(zip(frames, dumps)):
        ks.expect(rgb == gc.rgb_of(pixels, palette), "frame %d shows %s" % (n, states[n]), r)
        wanted = 2000 if n == len(dumps) - 1 else 100
        ks.expect(duration == wanted, "frame %d lasts %d ms: %r" % (n, wanted, duration), r)
    text, err, code, boxes = gc.gifsicle_info(r.path(gif))
    ks.expect(code == 0 and err == "", "gifsicle reads it without a word: %r" % err, r)
    ks.expect([b["local"] for b in boxes] == [p != dumps[0][1] for _, p in dumps],
              "a local colour table exactly where the palette is not the first one", r)
    for n in range(1, len(dumps)):
        box = gc.changed_box(gc.rgb_of(*dumps[n - 1]), gc.rgb_of(*dumps[n]), 320) or (0, 0, 1, 1)
        got = (boxes[n]["x"], boxes[n]["y"], boxes[n]["w"], boxes[n]["h"])
        ks.expect(got == box, "frame %d codes only its rectangle %r: %r" % (n, box, got), r)


DRAWING = (dump("s0") + tool("free hand") + pick(40) + drag([(20, 20), (60, 40), (90, 10)]) + dump("s1") +
           tool("line") + pick(100) + drag([(5, 120), (150, 60)]) + dump("s2") +
           tool("bar") + pick(200) + drag([(160, 30), (200, 70)]) + dump("s3") +
           UNDO + dump("s4") + REDO + dump("s5") + choose_palette(2) + dump("s6"))
DRAWN = ["s0", "s1", "s2", "s3", "s4", "s5", "s6"]


def test_strokes_undo_redo_palette_then_two_timelapses():
    r = run(DRAWING + TIMELAPSE + fs.notice("first.raw") + TIMELAPSE + fs.notice("second.raw"))
    ks.expect(r.read("s4.raw") == r.read("s2.raw") and r.read("s5.raw") == r.read("s3.raw"),
              "the undo and the redo moved the picture", r)
    ks.expect(r.dump("s6.raw")[1] != r.dump("s5.raw")[1], "the palette chosen is another", r)
    fs.expect_box(r, "first.raw", "timelapse [timelapse.gif] created", fs.REST)
    fs.expect_box(r, "second.raw", "timelapse [timelapse-2.gif] created", fs.REST)
    expect_frames(r, "timelapse.gif", DRAWN)
    ks.expect(r.read("timelapse-2.gif") == r.read("timelapse.gif"), "the second holds the same timelapse", r)


def test_a_new_drawing_begins_at_start_up_f4_and_an_opened_picture():
    pixels = bytes((x * 3 + y * 5) % 256 for y in range(200) for x in range(320))
    palette = bytes((i * 7 + 3) % 64 for i in range(768))
    cases = [
        ("nothing drawn", dump("n0"), ["n0"]),
        ("F4", tool("bar") + pick(9) + drag([(10, 10), (50, 50)]) + "key f4\nwait 3\nkey enter\nwait 3\n" +
         dump("n0") + drag([(60, 60), (70, 90)]) + dump("n1"), ["n0", "n1"]),
        ("picture opened", drag([(10, 10), (50, 50)]) + "key f3\nwait 3\ntype pic.pcx\nkey enter\n" +
         fs.notice("opened.raw") + dump("n0") + UNDO + dump("n1"), ["n0", "n1"]),
        ("an open that fails is no new drawing", dump("n0") + drag([(10, 10), (50, 50)]) + dump("n1") +
         "key f3\nwait 3\ntype bad.raw\nkey enter\n" + fs.notice("failed.raw") + drag([(60, 60), (70, 90)]) +
         dump("n2"), ["n0", "n1", "n2"]),
    ]
    for what, script, states in cases:
        r = run(script + TIMELAPSE + fs.notice("made.raw"),
                files={"pic.pcx": fs.pcx_file(pixels, palette), "bad.raw": bytes(100)})
        fs.expect_box(r, "made.raw", "timelapse [timelapse.gif] created", fs.REST)
        expect_frames(r, "timelapse.gif", states)
        print("  ", what, "ok")


def test_the_first_free_name():
    cases = [
        ({"timelapse.gif": b"x"}, {}, "timelapse-2.gif"),
        ({"TimeLapse.GIF": b"x", "timelapse-2.gif": b"x"}, {}, "timelapse-3.gif"),
        ({"timelapse-2.gif": b"x"}, {}, "timelapse.gif"),
        # Two other-case spellings and none exact: no save could replace them.
        ({"TimeLapse.gif": b"x", "TIMELAPSE.GIF": b"y"}, {}, "timelapse-2.gif"),
    ]
    for files, links, name in cases:
        r = run(dump("n0") + TIMELAPSE + fs.notice("made.raw"), files=files, links=links)
        fs.expect_box(r, "made.raw", "timelapse [%s] created" % name, fs.REST)
        for old, content in files.items():
            ks.expect(r.read(old) == content, old + " is untouched", r)
        expect_frames(r, name, ["n0"])


def test_a_full_disk_at_any_byte_leaves_nothing():
    drawing = tool("bar") + drag([(10, 10), (300, 120)]) + tool("line") + drag([(5, 5), (200, 190)])
    size = len(run(drawing + TIMELAPSE + fs.notice("made.raw")).read("timelapse.gif"))
    for limit, message in [(1, "error writing to file"), (size // 2, "error writing to file"),
                           (size - 1, "error writing to file"), (size, "timelapse [timelapse.gif] created")]:
        r = run(drawing + TIMELAPSE + fs.notice("made.raw"), options=["--disk-full-after", str(limit)])
        fs.expect_box(r, "made.raw", message, fs.REST)
        left = [n for n in r.names() if n not in ("kurel380.dat", "made.raw")]
        wanted = ["timelapse.gif"] if limit == size else []
        ks.expect(left == wanted, "the disk full after %d of %d bytes leaves %r: %r" % (limit, size, wanted, left), r)


def test_failures_leave_nothing():
    cases = [
        # A link whose target's folder does not exist: the file cannot be made.
        ([], {"timelapse.gif": "missing/t.gif"}, "error creating [timelapse.gif]"),
        # A folder of that name, as the save command answers it.
        ([], {}, "error creating [timelapse.gif]"),
    ]
    for options, links, message in cases:
        files = {} if links or options else {"timelapse.gif/inside": b"x"}
        r = run(tool("bar") + drag([(10, 10), (300, 120)]) + TIMELAPSE + fs.notice("failed.raw"),
                options=options, links=links, files=files)
        fs.expect_box(r, "failed.raw", message, fs.REST)
        left = [n for n in r.names() if n not in ("kurel380.dat", "failed.raw")]
        ks.expect(left == sorted(list(links) + list(files)), "no GIF and no part of one: %r" % left, r)


if __name__ == "__main__":
    ks.main(globals())
