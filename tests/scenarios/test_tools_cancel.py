"""The cancel gesture: pressing both buttons during a stroke, even when one
is let go again before the release, leaves canvas_page byte-identical, for
every tool that has it; the same stroke without it does change the picture
(or, for the copier, the clipboard)."""

import kurel_scenario as ks
from test_tools_drawing import READY, at, pick, tool

# The tools with the cancel gesture.
TOOLS = ["free hand", "line", "rectangle", "circle", "bar", "spray", "copier", "paster", "flip horizontally",
         "flip vertically", "colour eraser", "colour inverter"]


def stroke(cancelled):
    middle = "press both\nwait 2\npress right\nwait 2\n" if cancelled else ""
    return (at(30, 30) + "press left\nwait 60\n" + at(80, 70) + "wait 60\n" + middle + at(90, 90) + "wait 2\n"
            "release\nwait 2\n")


# A picture of several colours: colour 40 over the drawing area, bars of 100
# at x 50..120, y 20..60 and x 80..100, y 80..100, so that every stroke below
# changes something; a clipboard piece for the paster; and colours that the
# eraser (right 100 to left 15) and the inverter (XOR 15) change.
BASE = (tool("bar") + pick(40) + at(0, 0) + "press left\nwait 2\n" + at(319, 134) + "wait 2\nrelease\nwait 2\n" +
        pick(100) + at(50, 20) + "press left\nwait 2\n" + at(120, 60) + "wait 2\nrelease\nwait 2\n" +
        at(80, 80) + "press left\nwait 2\n" + at(100, 100) + "wait 2\nrelease\nwait 2\n" +
        tool("copier") + at(40, 10) + "press left\nwait 2\n" + at(70, 40) + "wait 2\nrelease\nwait 2\n" +
        pick(100, "right") + pick(15))


def test_cancel_leaves_the_canvas_byte_identical():
    for name in TOOLS:
        r = ks.run(READY + BASE + tool(name) + "dump canvas before.raw\ndump clipboard clip_before.raw\n" +
                   stroke(True) + "dump canvas after.raw\ndump clipboard clip_after.raw\n" + stroke(False) +
                   "dump canvas done.raw\ndump clipboard clip_done.raw\n" + ks.QUIT)
        ks.expect(r.code == 0, "the run ends with a confirmed quit", r)
        after = r.read("after.raw")
        ks.expect(after == r.read("before.raw"), name + ": the cancelled stroke left the canvas as it was", r)
        ks.expect(r.read("clip_after.raw") == r.read("clip_before.raw"), name + ": and the clipboard", r)
        if name == "copier":
            ks.expect(r.read("clip_done.raw") != r.read("clip_after.raw"), "copier: a stroke fills the clipboard", r)
            ks.expect(r.read("done.raw") == after, "copier: and never changes the picture", r)
        else:
            ks.expect(r.read("done.raw") != after, name + ": the same stroke without cancel changes it", r)


if __name__ == "__main__":
    ks.main(globals())
