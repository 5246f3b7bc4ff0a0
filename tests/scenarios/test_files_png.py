"""PNG pictures opened by F3: the same canvas and palette as kurel-convert
gives through a RAW file, the top-left part of a larger picture, and the
pictures refused with nothing changed; a RAW picture that happens to begin
with the PNG signature still opens as RAW."""

import io
import os
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402

CONVERT = os.path.join(ks._BUILD_DIR, "src", "kurel-convert")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def indexed(width, height):
    im = Image.new("P", (width, height))
    im.putpalette([(i * 37 + k * 101) % 256 for i in range(256) for k in range(3)])
    im.putdata([(x * 7 + y * 3 + (x * y) % 13) % 256 for y in range(height) for x in range(width)])
    return im


def rgb(width, height, colours):
    im = Image.new("RGB", (width, height))
    im.putdata([(c % 256, c // 256 * 80 + 40, (c * 29) % 256)
                for c in ((x * 3 + 7 * y) % colours for y in range(height) for x in range(width))])
    return im


def png_bytes(im):
    out = io.BytesIO()
    im.save(out, "PNG")
    return out.getvalue()


def converted_to_raw(files):
    """kurel-convert x.png x.raw for each PNG, in a directory of its own."""
    converted = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, data in files.items():
            source, target = os.path.join(tmp, name), os.path.join(tmp, name[:-4] + ".raw")
            with open(source, "wb") as f:
                f.write(data)
            done = subprocess.run([CONVERT, source, target], capture_output=True)
            ks.expect(done.returncode == 0, "kurel-convert %s: %s" % (name, done.stderr.decode()))
            with open(target, "rb") as f:
                converted[name[:-4] + ".raw"] = f.read()
    return converted


def opening(name, tag):
    return "key f3\nwait 3\ntype %s\nkey enter\n" % name + fs.notice(tag + ".raw") + "dump canvas %s.dump\n" % tag


def test_png_opens_as_its_raw_conversion_does():
    pictures = {"full.png": indexed(320, 200), "small.png": indexed(100, 50), "rgb.png": rgb(320, 200, 200),
                "big.png": indexed(400, 240)}
    files = {name: png_bytes(im) for name, im in pictures.items()}
    files.update(converted_to_raw(files))
    script = fs.READY
    for name in pictures:
        stem = name[:-4]
        script += opening(name, stem + "_png") + opening(stem + ".raw", stem + "_raw")
    r = ks.run(script + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    for name, im in pictures.items():
        stem = name[:-4]
        message = "png picture [%s] too big" % name if name == "big.png" else "png file [%s] loaded" % name
        fs.expect_box(r, stem + "_png.raw", message, fs.REST)
        fs.expect_box(r, stem + "_raw.raw", "RAW file [%s.raw] loaded" % stem, fs.REST)
        ks.expect(r.dump(stem + "_png.dump") == r.dump(stem + "_raw.dump"),
                  name + ": the canvas and palette of its RAW conversion", r)
    # The decoder itself, against Pillow: indexes and palette of an indexed
    # picture at the top left of a page of 0, components divided by 4.
    canvas, palette = r.dump("small_png.dump")
    small = pictures["small.png"]
    for y in (0, 17, 49):
        ks.expect(canvas[320 * y:320 * y + 100] == small.tobytes()[100 * y:100 * y + 100], "row %d" % y, r)
    ks.expect(canvas[100:320] == bytes(220) and canvas[320 * 50:] == bytes(320 * 150), "the rest is 0", r)
    ks.expect(palette == bytes(v >> 2 for v in small.getpalette()[:768]), "the palette divided by 4", r)
    canvas, _ = r.dump("big_png.dump")
    ks.expect(canvas == pictures["big.png"].crop((0, 0, 320, 200)).tobytes(), "the top-left part of big.png", r)


def test_a_png_opened_is_one_undo_step():
    r = ks.run(fs.READY + fs.DRAW + "dump canvas drawn.dump\n" + opening("full.png", "full") +
               "key 26\nwait 2\ndump canvas undone.dump\nkey 25\nwait 2\ndump canvas redone.dump\n" + ks.QUIT,
               files={"full.png": png_bytes(indexed(320, 200))})
    ks.expect(r.code == 0, "quits normally", r)
    ks.expect(r.dump("undone.dump") == r.dump("drawn.dump"), "Ctrl+Z gives the picture and palette before", r)
    ks.expect(r.dump("redone.dump") == r.dump("full.dump"), "Ctrl+Y the PNG again", r)


def test_refused_pngs_change_nothing():
    cut = png_bytes(indexed(320, 200))[:3000]
    signature_raw = PNG_SIGNATURE + bytes((i * 7) % 256 for i in range(64000 - 8)) + bytes(range(64)) * 12
    files = {"cut.png": cut, "many.png": png_bytes(rgb(320, 200, 600)), "start.kr3": fs.kr3_file(
        bytes((x ^ y) % 256 for y in range(200) for x in range(320)), bytes((i * 3) % 64 for i in range(768))),
        "sig.img": signature_raw}
    r = ks.run(fs.READY + opening("start.kr3", "start") + opening("cut.png", "cut") + opening("many.png", "many") +
               opening("sig.img", "sig") + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    before = r.dump("start.dump")
    fs.expect_box(r, "cut.raw", "not a valid png file [cut.png]", fs.REST)
    ks.expect(r.dump("cut.dump") == before, "a cut PNG changes nothing", r)
    fs.expect_box(r, "many.raw", "png picture [many.png] has more than 256 colours", fs.REST)
    ks.expect(r.dump("many.dump") == before, "600 colours change nothing", r)
    fs.expect_box(r, "sig.raw", "RAW file [sig.img] loaded", fs.REST)
    ks.expect(r.dump("sig.dump") == (signature_raw[:64000], signature_raw[64000:]), "read as RAW", r)


if __name__ == "__main__":
    ks.main(globals())
