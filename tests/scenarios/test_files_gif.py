"""GIF pictures opened by F3: the first frames of the GIFs Pillow writes
(1-, 2-, 4- and 8-bit, interlaced, local tables, transparency, an animation)
open with Pillow's pixels and palette, and with the canvas and palette that
kurel-convert gives through a RAW file; a larger one loads its top-left
part; damaged GIFs are refused with the notice and nothing changed."""

import io
import os
import sys

from PIL import Image

_TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(_TESTS, "file_boxes"))
sys.path.insert(0, os.path.join(_TESTS, "gif_decoders"))
import file_scenarios as fs  # noqa: E402
import gif_files  # noqa: E402
import kurel_scenario as ks  # noqa: E402


def opening(name, tag):
    return "key f3\nwait 3\ntype %s\nkey enter\n" % name + fs.notice(tag + ".raw") + "dump canvas %s.dump\n" % tag


def converted_to_raw(name, data):
    raw = ks.converted(name, data, "out.raw")
    return raw[:64000], raw[64000:]


def test_pillows_gifs_open_with_pillows_first_frame():
    cases = gif_files.pillow_cases()
    files = {"g%d.gif" % n: data for n, data in enumerate(cases.values())}
    script = fs.READY + "".join(opening(name, name[:-4]) for name in files) + ks.QUIT
    r = ks.run(script, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    for (what, data), name in zip(cases.items(), files):
        im = Image.open(io.BytesIO(data))
        too_big = im.size[0] > 320 or im.size[1] > 200
        message = "gif picture [%s] too big" % name if too_big else "gif file [%s] loaded" % name
        fs.expect_box(r, name[:-4] + ".raw", message, fs.REST)
        canvas, palette = r.dump(name[:-4] + ".dump")
        page = Image.new("P", (320, 200), 0)
        page.paste(im.crop((0, 0, min(im.size[0], 320), min(im.size[1], 200))), (0, 0))
        ks.expect(canvas == page.tobytes(), what + ": Pillow's pixels at the top left", r)
        colours = im.getpalette()
        ks.expect(palette[:len(colours)] == bytes(v >> 2 for v in colours), what + ": Pillow's palette", r)
        ks.expect((canvas, palette) == converted_to_raw(name, data), what + ": as kurel-convert reads it", r)


def test_damaged_gifs_change_nothing():
    damaged = gif_files.damaged_cases()
    chosen = ["cut in half", "cut inside the image descriptor", "an image without data",
              "data that ends before the image does", "an image outside the screen", "too large"]
    files = {"d%d.gif" % n: damaged[what][0] for n, what in enumerate(chosen)}
    # The program reads no more than the first 64 MiB of a GIF: a first frame
    # behind a longer comment is not there.
    chosen.append("a first frame past 64 MiB")
    long_comment = b"\x21\xfe" + (b"\xff" + bytes(255)) * (1 << 18) + b"\x00"
    good = gif_files.pillow_cases()["Pillow 8-bit"]
    blocks_at = 13 + 3 * (2 << (good[10] & 7))
    files["d%d.gif" % (len(chosen) - 1)] = good[:blocks_at] + long_comment + good[blocks_at:]
    damaged["a first frame past 64 MiB"] = (None, "damaged")
    files["start.kr3"] = fs.kr3_file(bytes((x ^ y) % 256 for y in range(200) for x in range(320)),
                                     bytes((i * 3) % 64 for i in range(768)))
    script = fs.READY + opening("start.kr3", "start")
    script += "".join(opening("d%d.gif" % n, "d%d" % n) for n in range(len(chosen)))
    r = ks.run(script + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    before = r.dump("start.dump")
    for n, what in enumerate(chosen):
        name = "d%d.gif" % n
        message = ("gif picture [%s] too big to open" if damaged[what][1] == "too large"
                   else "not a valid gif file [%s]") % name
        fs.expect_box(r, "d%d.raw" % n, message, fs.REST)
        ks.expect(r.dump("d%d.dump" % n) == before, what + ": the picture and palette as they were", r)


def test_the_largest_screen_opens_its_top_left_part_in_little_memory():
    pattern = gif_files.pattern(256)
    files = {"big.gif": gif_files.gif(2048, 2048, [gif_files.image(0, 0, 400, 300, pattern)],
                                      gif_files.palette_of(256))}
    r = ks.run(fs.READY + opening("big.gif", "big") + ks.QUIT, files=files, measure=True)
    ks.expect(r.code == 0, "quits normally", r)
    fs.expect_box(r, "big.raw", "gif picture [big.gif] too big", fs.REST)
    canvas, palette = r.dump("big.dump")
    ks.expect(canvas == bytes(pattern(x, y) for y in range(200) for x in range(320)), "its top-left part", r)
    ks.expect(palette == bytes(c >> 2 for entry in gif_files.palette_of(256) for c in entry), "its palette", r)
    # The runner's peak memory (VmHWM): measured but under the sanitizers.
    ks.expect(r.peak_kib is None or r.peak_kib * 1024 < 64 * 1000 * 1000,
              "big.gif opens within 64 MB: peak %s KiB" % r.peak_kib, r)


def test_a_gif_opened_is_one_undo_step():
    files = {"a.gif": gif_files.pillow_cases()["Pillow 8-bit"]}
    r = ks.run(fs.READY + fs.DRAW + "dump canvas drawn.dump\n" + opening("a.gif", "a") +
               "key 26\nwait 2\ndump canvas undone.dump\nkey 25\nwait 2\ndump canvas redone.dump\n" + ks.QUIT,
               files=files)
    ks.expect(r.code == 0, "quits normally", r)
    ks.expect(r.dump("undone.dump") == r.dump("drawn.dump"), "Ctrl+Z gives the picture and palette before", r)
    ks.expect(r.dump("redone.dump") == r.dump("a.dump"), "Ctrl+Y the GIF again", r)


if __name__ == "__main__":
    ks.main(globals())
