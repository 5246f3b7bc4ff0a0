"""The file pickers inside the program: 1000 and 1001 files, typed paths
with a directory part (drive style and relative) and the directory the open
picker remembers, scrolling to the last name, and "ok" hidden under the
format list."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402

PAL = bytes((i * 3) % 64 for i in range(768))


def kr3(seed):
    return fs.kr3_file(bytes((i * seed) % 256 for i in range(64000)), PAL)


def test_a_thousand_names_and_one_more():
    many = {"f%04d.kr3" % i: b"" for i in range(1000)}
    many["f0999.kr3"] = kr3(3)
    exact = ks.run(fs.READY + "key f3\nwait 3\nkey esc\n" + fs.notice("cancelled.raw") + ks.QUIT, files=many)
    ks.expect(exact.code == 0, "quits normally", exact)
    fs.expect_box(exact, "cancelled.raw", "open cancelled.", fs.REST)

    many["f1000.kr3"] = kr3(5)
    # The notice comes first; then Down a thousand times stops at the 1000th name.
    r = ks.run(fs.READY + "key f3\n" + fs.notice("too_many.raw") + "key down\n" * 1000 + "key enter\nwait 1050\n" +
               fs.notice("opened.raw") + ks.QUIT, files=many)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "too_many.raw", "can't open all files", fs.REST)
    fs.expect_box(r, "opened.raw", "kurel3 file [f0999.kr3] loaded", fs.REST)


def test_typed_paths_and_the_remembered_directory():
    files = {"c:/pics/a.pcx": fs.pcx_file(bytes(64000), PAL), "c:/pics/b.pcx": fs.pcx_file(bytes(range(256)) * 250, PAL),
             "art/one.kr3": kr3(7), "art/two.kr3": kr3(9)}
    r = ks.run(fs.READY +
               # Two names: Enter only lists them; Down picks the second.
               "key f3\nwait 3\ntype c:\\pics\\*.pcx\nkey enter\nkey down\nkey enter\n" + fs.notice("b.raw") +
               # The next open starts in c:\pics\ with *.pcx.
               "key f3\nwait 3\nkey down\nkey enter\n" + fs.notice("b_again.raw") +
               # A relative directory replaces it.
               "key f3\nwait 3\ntype art/two.kr3\nkey enter\n" + fs.notice("two.raw") +
               "key f3\nwait 3\ntype one.kr3\nkey enter\n" + fs.notice("one.raw") + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "b.raw", "pcx file [c:\\pics\\b.pcx] loaded", fs.REST)
    fs.expect_box(r, "b_again.raw", "pcx file [c:\\pics\\b.pcx] loaded", fs.REST)
    fs.expect_box(r, "two.raw", "kurel3 file [art/two.kr3] loaded", fs.REST)
    fs.expect_box(r, "one.raw", "kurel3 file [art/one.kr3] loaded", fs.REST)


def test_holding_the_arrow_scrolls_to_the_last_name():
    files = {"n%d.kr3" % (100 + i): kr3(i + 1) for i in range(20)}
    r = ks.run(fs.READY + "key f3\nwait 3\n" + fs.pointer_at(255, 136) + "press left\nwait 30\nrelease\nwait 2\n" +
               fs.click(*fs.list_row(13)) + "key enter\n" + fs.notice("last.raw") + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "last.raw", "kurel3 file [n119.kr3] loaded", fs.REST)


def test_ok_is_hidden_under_the_open_format_list():
    # The press where "ok" lies picks the last row, BIT, and saves nothing.
    r = ks.run(fs.READY + "key f2\nwait 3\n" + fs.click(*fs.SAVE_FORMAT_BUTTON) + fs.click(*fs.SAVE_OK) +
               "wait 2\nkey enter\n" + fs.notice("bit.raw") + ks.QUIT)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "bit.raw", "format not supported yet.", fs.REST)
    ks.expect(not r.exists("noname.K38") and not r.exists("noname.BIT"), "no file was written", r)


if __name__ == "__main__":
    ks.main(globals())
