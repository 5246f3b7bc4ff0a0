"""The pal button and F10: the four built-in palettes, saving the palette in
force as a palette file, and choosing it again through "user"."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402

PAL_BUTTON = (300, 160)
ERASE_PROPOSAL = "key backspace\n" * 9   # "mypal.pal"


def choose(k):
    """The pal button, then button k of the box (0..3: pal1..pal4, 4: user)."""
    return fs.click(*PAL_BUTTON) + "wait 2\n" + fs.click(95 + 35 * k, 95) + "wait 3\n"


def f10(keys, shot):
    return "key f10\nwait 3\n" + keys + "key enter\n" + fs.notice(shot)


def test_pal2_saved_as_mypal_and_chosen_again():
    r = ks.run(fs.READY + "dump canvas start.raw\n" + choose(1) + "dump canvas pal2.raw\n" +
               f10("", "saved.raw") + choose(0) + "dump canvas pal1.raw\n" +
               choose(4) + "type mypal\nkey enter\nwait 10\ndump canvas user.raw\n" + ks.QUIT)
    ks.expect(r.code == 0, "quits normally", r)
    start, splash_palette = r.dump("start.raw")
    pixels, pal2 = r.dump("pal2.raw")
    ks.expect(pal2 != splash_palette, "pal2 changed the palette", r)
    ks.expect(pixels == start, "choosing a palette leaves the pixels alone", r)
    fs.expect_box(r, "saved.raw", "palette [mypal.pal] created", fs.REST)
    ks.expect(r.read("mypal.pal") == pal2, "mypal.pal holds exactly the 768 bytes of palette 2", r)
    ks.expect(r.dump("pal1.raw")[1] != pal2, "pal1 is another palette", r)
    ks.expect(r.dump("user.raw")[1] == pal2, "\"user\" with mypal gives palette 2 back", r)


def test_palette_file_names_and_failures():
    short = bytes(767)
    r = ks.run(fs.READY + choose(2) + "dump canvas pal3.raw\n" +
               f10(ERASE_PROPOSAL + "type mine\n", "mine.raw") +
               f10("", "again.raw") +
               # A short palette file is refused; the box stays open; Esc leaves it.
               choose(4) + "type short\nkey enter\n" + fs.notice("short.raw") + "key esc\nwait 3\ndump canvas after.raw\n" +
               "key f10\nwait 3\nkey esc\n" + fs.notice("aborted.raw") + ks.QUIT,
               files={"short.pal": short})
    ks.expect(r.code == 0, "quits normally", r)
    _, pal3 = r.dump("pal3.raw")
    fs.expect_box(r, "mine.raw", "palette [mine.pal] created", fs.REST)
    ks.expect(r.read("mine.pal") == pal3, "mine gets .pal", r)
    fs.expect_box(r, "again.raw", "palette [mypal.pal] created", fs.REST)
    fs.expect_box(r, "short.raw", "error reading [short.pal]", fs.REST)
    ks.expect(r.dump("after.raw")[1] == pal3, "the short file changed nothing", r)
    fs.expect_box(r, "aborted.raw", "aborted", fs.REST)


if __name__ == "__main__":
    ks.main(globals())
