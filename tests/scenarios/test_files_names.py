"""File names as a Linux folder holds them: names that differ only in letter
case are one file for a save (pictures and palettes), an exact name always
opens and is saved over, a pattern with one match opens that file, and a
save through a symbolic link replaces the link's target."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402

PAL_BUTTON = (300, 160)


def picture(seed):
    return bytes((x * seed + y * 3 + (x ^ y)) % 256 for y in range(200) for x in range(320))


def palette(shift):
    return bytes((i * 5 + shift) % 64 for i in range(768))


def typed_in_picker(key, name, shot):
    """F2 or F3, the name, Enter, and the notice shot and answered."""
    return "key %s\nwait 3\ntype %s\nkey enter\n" % (key, name) + fs.notice(shot)


def choose_user_palette(name):
    return (fs.click(*PAL_BUTTON) + "wait 2\n" + fs.click(95 + 35 * 4, 95) + "wait 3\n" +
            "type %s\nkey enter\nwait 30\n" % name)


def save_palette_as(name, shot):
    return "key f10\nwait 3\n" + "key backspace\n" * 9 + "type %s\nkey enter\n" % name + fs.notice(shot)


def pictures_and_palettes(result):
    """The files of the run but its own shots and dumps."""
    return [n for n in result.names() if not n.endswith((".raw", ".dump"))]


def test_a_save_replaces_the_one_file_its_name_matches():
    files = {"pic.k38": fs.k38_file(picture(3), palette(1)), "MYPAL.PAL": palette(9)}
    r = ks.run(fs.READY + fs.DRAW + "dump canvas drawn.dump\n" +
               typed_in_picker("f2", "pic", "saved.raw") +
               typed_in_picker("f3", "pic", "opened.raw") + "dump canvas opened.dump\n" +
               save_palette_as("mypal.pal", "pal_saved.raw") +
               choose_user_palette("mypal") + "dump canvas pal_chosen.dump\n" + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    drawn, drawn_palette = r.dump("drawn.dump")
    fs.expect_box(r, "saved.raw", "done", fs.REST)
    ks.expect(r.read("pic.k38") == fs.k38_file(drawn, drawn_palette), "pic.k38 holds the new picture", r)
    fs.expect_box(r, "opened.raw", "kurel380 file [pic.K38] loaded", fs.REST)
    ks.expect(r.dump("opened.dump")[0] == drawn, "F3 \"pic\" opens it", r)
    fs.expect_box(r, "pal_saved.raw", "palette [mypal.pal] created", fs.REST)
    ks.expect(r.read("MYPAL.PAL") == drawn_palette, "MYPAL.PAL holds the palette in force", r)
    ks.expect(pictures_and_palettes(r) == ["MYPAL.PAL", "kurel380.dat", "pic.k38"], "no second spelling was made", r)
    ks.expect(r.dump("pal_chosen.dump")[1] == drawn_palette, "\"mypal\" chooses MYPAL.PAL", r)


def test_each_of_a_pair_opens_and_is_saved_over_by_its_exact_name():
    files = {"pic.k38": fs.k38_file(picture(5), palette(2)), "pic.K38": fs.k38_file(picture(7), palette(4)),
             "duo.pal": palette(11), "DUO.pal": palette(13)}
    r = ks.run(fs.READY +
               typed_in_picker("f3", "pic.k38", "lower.raw") + "dump canvas lower.dump\n" +
               typed_in_picker("f3", "pic.K38", "upper.raw") + "dump canvas upper.dump\n" +
               fs.DRAW + "dump canvas drawn.dump\n" + typed_in_picker("f2", "pic.k38", "saved.raw") +
               choose_user_palette("duo.pal") + "dump canvas duo.dump\n" +
               choose_user_palette("DUO.pal") + "dump canvas DUO.dump\n" +
               save_palette_as("duo.pal", "pal_saved.raw") + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "lower.raw", "kurel380 file [pic.k38] loaded", fs.REST)
    ks.expect(r.dump("lower.dump") == (picture(5), palette(2)), "pic.k38 opens", r)
    fs.expect_box(r, "upper.raw", "kurel380 file [pic.K38] loaded", fs.REST)
    ks.expect(r.dump("upper.dump") == (picture(7), palette(4)), "pic.K38 opens", r)
    drawn, drawn_palette = r.dump("drawn.dump")
    fs.expect_box(r, "saved.raw", "done", fs.REST)
    ks.expect(r.read("pic.k38") == fs.k38_file(drawn, drawn_palette), "the save replaced pic.k38", r)
    ks.expect(r.read("pic.K38") == files["pic.K38"], "and left pic.K38 alone", r)
    ks.expect(r.dump("duo.dump")[1] == palette(11), "duo.pal is chosen", r)
    ks.expect(r.dump("DUO.dump")[1] == palette(13), "DUO.pal is chosen", r)
    ks.expect(r.read("duo.pal") == palette(13), "F10 duo.pal replaced duo.pal", r)
    ks.expect(pictures_and_palettes(r) == ["DUO.pal", "duo.pal", "kurel380.dat", "pic.K38", "pic.k38"], "no other file", r)


def test_a_pattern_with_one_match_opens_that_file():
    # The shots of the test are RAW files, so the one-match pattern is *.img.
    files = {"one.img": fs.raw_file(picture(9), palette(5)), "only.kr3": fs.kr3_file(picture(11), palette(6)),
             "lone.pal": palette(21), "other.txt": b"x"}
    r = ks.run(fs.READY +
               "key f3\nwait 3\nkey enter\n" + fs.notice("kr3.raw") + "dump canvas kr3.dump\n" +
               typed_in_picker("f3", "*.img", "raw.raw") + "dump canvas raw.dump\n" +
               fs.click(*PAL_BUTTON) + "wait 2\n" + fs.click(95 + 35 * 4, 95) + "wait 3\nkey enter\nwait 30\n" +
               "dump canvas pal.dump\n" + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "raw.raw", "RAW file [one.img] loaded", fs.REST)
    ks.expect(r.dump("raw.dump") == (picture(9), palette(5)), "*.img opened one.img", r)
    fs.expect_box(r, "kr3.raw", "kurel3 file [only.kr3] loaded", fs.REST)
    ks.expect(r.dump("kr3.dump") == (picture(11), palette(6)), "the starting *.kr3 opened only.kr3", r)
    ks.expect(r.dump("pal.dump")[1] == palette(21), "the starting *.pal chose lone.pal", r)


def test_a_name_without_extension_is_exact_only_with_its_default_one():
    # "x" is x.K38 (x.pal) to the commands, which is not here: the listing of
    # x.* finds three files and each picker stays open until told otherwise.
    files = {"x": b"plain text", "x.kr3": fs.kr3_file(picture(15), palette(8)), "X.PCX": b"\x0a"}
    stay_open = "wait 3\ntype x\nkey enter\nwait 3\n"
    r = ks.run(fs.READY + "dump canvas start.dump\n" +
               "key f3\n" + stay_open + "type .kr3\nkey enter\n" + fs.notice("opened.raw") +
               "dump canvas opened.dump\n" +
               "key f2\n" + stay_open + "key esc\n" + fs.notice("saved.raw") +
               fs.click(*PAL_BUTTON) + "wait 2\n" + fs.click(95 + 35 * 4, 95) + stay_open +
               "key esc\nwait 3\nkey esc\nwait 3\ndump canvas palette.dump\n" + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "opened.raw", "kurel3 file [x.kr3] loaded", fs.REST)
    ks.expect(r.dump("opened.dump") == (picture(15), palette(8)), "the picker stayed open for \".kr3\"", r)
    fs.expect_box(r, "saved.raw", "save cancelled.", fs.REST)
    ks.expect(pictures_and_palettes(r) == ["X.PCX", "kurel380.dat", "x", "x.kr3"], "no x.K38 was written", r)
    ks.expect(r.dump("palette.dump")[1] == palette(8), "the palette picker chose nothing", r)


def test_a_save_through_a_symbolic_link_replaces_its_target():
    files = {"art/real.k38": fs.k38_file(picture(13), palette(7))}
    r = ks.run(fs.READY + fs.DRAW + "dump canvas drawn.dump\n" + typed_in_picker("f2", "pic", "saved.raw") + ks.QUIT,
               files=files, links={"pic.k38": "art/real.k38"})
    ks.expect(r.code == 0, "quits normally", r)
    drawn, drawn_palette = r.dump("drawn.dump")
    fs.expect_box(r, "saved.raw", "done", fs.REST)
    ks.expect(os.path.islink(r.path("pic.k38")) and os.readlink(r.path("pic.k38")) == "art/real.k38",
              "the link stays", r)
    ks.expect(r.read("art/real.k38") == fs.k38_file(drawn, drawn_palette), "its target holds the new picture", r)
    ks.expect(sorted(os.listdir(r.path("art"))) == ["real.k38"], "nothing else beside the target", r)


if __name__ == "__main__":
    ks.main(globals())
