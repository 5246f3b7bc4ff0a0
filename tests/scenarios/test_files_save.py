"""Saving through F2 and the save button: every format picked from the
drop-down list with the mouse and with the keys, the exact bytes written,
the notices, reopening each file with F3, and the saves that must not write
or must keep the file they replace."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402


def varied_picture():
    """A RAW file of runs of every index (those from C0h on too) and a palette of distinct entries."""
    pixels = bytes((x // 3 * 7 + y * 13 + (x * y) % 5) % 256 for y in range(200) for x in range(320))
    palette = bytes((i * 11) % 64 for i in range(768))
    return pixels + palette


def pick_by_mouse(index):
    return fs.click(*fs.SAVE_FORMAT_BUTTON) + fs.click(*fs.drop_row(index + 1)) + "wait 2\n"


def pick_by_keys(index):
    return fs.click(*fs.SAVE_FORMAT_FIELD) + "key down\n" * index + "key enter\nwait 4\n"


def test_every_format_saved_and_reopened():
    saves = []   # (file name, format, shot)
    script = fs.READY + "key f3\nwait 3\ntype start.raw\nkey enter\n" + fs.notice("opened_start.raw") + fs.DRAW
    script += "dump canvas drawn.raw\n"
    for way, pick in (("m", pick_by_mouse), ("k", pick_by_keys)):
        for index, code in enumerate(fs.FORMATS[:4]):
            name = "%s%d" % (way, index)
            shot = "saved_%s.raw" % name
            # F2, a new name, the format, Enter: the name gets the format's extension.
            script += "key f2\nwait 3\ntype %s\nwait 4\n" % name + pick(index) + "key enter\n" + fs.notice(shot)
            saves.append(("%s.%s" % (name, code), code, shot))
    # A new image, then each file opened again.
    for file_name, code, _ in saves:
        typed = file_name.lower()   # "P" would move the list selection
        script += "key f4\nwait 3\nkey enter\nwait 3\n"
        script += "key f3\nwait 3\ntype %s\nkey enter\n" % typed + fs.notice("opened_%s.raw" % file_name)
        script += "dump canvas opened_%s.dump\n" % file_name
    start = varied_picture()
    r = ks.run(script + ks.QUIT, files={"start.raw": start})
    ks.expect(r.code == 0, "the run ends with a confirmed quit", r)
    fs.expect_box(r, "opened_start.raw", "RAW file [start.raw] loaded", fs.REST)
    pixels, palette = r.dump("drawn.raw")
    ks.expect(palette == start[64000:], "the palette of the RAW file is in force", r)
    changed = sum(1 for a, b in zip(pixels, start) if a != b)
    ks.expect(changed > 100 and len(set(pixels)) == 256, "the strokes over a picture of every index", r)

    created = {"K38": "done", "KR3": "kurel3 file [%s] created", "PCX": "pcx file [%s] created",
               "RAW": "RAW file [%s] created"}
    loaded = {"K38": "kurel380 file [%s] loaded", "KR3": "kurel3 file [%s] loaded", "PCX": "pcx file [%s] loaded",
              "RAW": "RAW file [%s] loaded"}
    for file_name, code, shot in saves:
        ks.expect(r.exists(file_name), file_name + " was written", r)
        ks.expect(r.read(file_name) == fs.ENCODERS[code](pixels, palette), file_name + " holds the bytes of " + code, r)
        message = created[code] if code == "K38" else created[code] % file_name
        fs.expect_box(r, shot, message, fs.REST)
        fs.expect_box(r, "opened_%s.raw" % file_name, loaded[code] % file_name.lower(), fs.REST)
        opened, opened_palette = r.dump("opened_%s.dump" % file_name)
        ks.expect(opened == pixels and opened_palette == palette, file_name + " gives the picture and palette back", r)


def test_save_button_and_the_name_rules():
    r = ks.run(fs.READY + fs.DRAW +
               # The save button, and a name typed after the format: the
               # format decides, the name gets ".K38".
               fs.click(184, 174) + "wait 3\n" + pick_by_keys(1) + "type pic\nkey enter\n" + fs.notice("kr3_named.raw") +
               # BIT writes nothing and leaves a file of that name alone.
               "key f2\nwait 3\ntype keep\n" + pick_by_mouse(4) + "key enter\n" + fs.notice("bit.raw") +
               # Cancel.
               "key f2\nwait 3\nkey esc\n" + fs.notice("cancel.raw") +
               "dump canvas drawn.raw\n" + ks.QUIT,
               files={"keep.BIT": b"old bytes"})
    ks.expect(r.code == 0, "quits normally", r)
    pixels, palette = r.dump("drawn.raw")
    fs.expect_box(r, "kr3_named.raw", "kurel3 file [pic.K38] created", fs.REST)
    ks.expect(r.read("pic.K38") == fs.kr3_file(pixels, palette), "pic.K38 is a KR3 file", r)
    fs.expect_box(r, "bit.raw", "format not supported yet.", fs.REST)
    ks.expect(r.read("keep.BIT") == b"old bytes", "the BIT file is untouched", r)
    fs.expect_box(r, "cancel.raw", "save cancelled.", fs.REST)
    pictures = [n for n in r.names() if not n.endswith(".raw") and n != "kurel380.dat"]
    ks.expect(pictures == ["keep.BIT", "pic.K38"], "no other file was written: %s" % pictures, r)


def test_a_save_on_a_full_disk_keeps_the_old_file():
    old = bytes(range(256)) * 10
    script = fs.READY + fs.DRAW
    for index, code in enumerate(fs.FORMATS[:4]):
        name = "old%d.%s" % (index, code.lower())
        script += "key f2\nwait 3\n" + pick_by_keys(index) + "type %s\nkey enter\n" % name + fs.notice("full%d.raw" % index)
    files = {"old%d.%s" % (i, c.lower()): old for i, c in enumerate(fs.FORMATS[:4])}
    r = ks.run(script + ks.QUIT, options=["--disk-full-after", "1000"], files=files)
    ks.expect(r.code == 0, "quits normally", r)
    for index, code in enumerate(fs.FORMATS[:4]):
        name = "old%d.%s" % (index, code.lower())
        fs.expect_box(r, "full%d.raw" % index, "error writing to file", fs.REST)
        ks.expect(r.read(name) == old, name + " is intact", r)
    leftovers = [n for n in os.listdir(r.directory) if n.startswith(".")]
    ks.expect(leftovers == [], "no temporary file is left: %s" % leftovers, r)


if __name__ == "__main__":
    ks.main(globals())
