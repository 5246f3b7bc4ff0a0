"""PNG pictures opened by F3: the same canvas and palette as kurel-convert
gives through a RAW file, the top-left part of a larger picture, and the
pictures refused with nothing changed; a file with the PNG signature and no
IHDR chunk after it still opens as RAW, a damaged PNG never does. Pictures
of any size open within bounded memory; the entries a few-colour picture
leaves unused are built-in palette 1's."""

import io
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402

CONVERT = os.path.join(ks._BUILD_DIR, "src", "kurel-convert")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def header(width, height, colour=3, interlace=0):
    return PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, interlace))


def palette_chunk(entries):
    return chunk(b"PLTE", bytes(c for entry in entries for c in entry))


PALETTE = [((k * 37) % 256, (k * 101) % 256, (k * 53) % 256) for k in range(256)]


def write_rows_png(path, width, height, row_of, level):
    """An indexed PNG written row by row: pictures too large to hold."""
    with open(path, "wb") as f:
        f.write(header(width, height) + palette_chunk(PALETTE))
        squeeze, pending = zlib.compressobj(level), b""
        for y in range(height):
            pending += squeeze.compress(b"\x00" + row_of(y))
            if len(pending) >= 1 << 20:
                f.write(chunk(b"IDAT", pending))
                pending = b""
        f.write(chunk(b"IDAT", pending + squeeze.flush()) + chunk(b"IEND", b""))


def pattern_rows(width):
    base = bytes(range(256)) * (width // 256 + 2)
    return lambda y: base[y % 256:y % 256 + width]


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
    fs.expect_box(r, "many.raw", "more than 256 colours [many.png]", fs.REST)
    ks.expect(r.dump("many.dump") == before, "600 colours change nothing", r)
    fs.expect_box(r, "sig.raw", "RAW file [sig.img] loaded", fs.REST)
    ks.expect(r.dump("sig.dump") == (signature_raw[:64000], signature_raw[64000:]), "read as RAW", r)


def whole_page_stored():
    """A 320x200 indexed PNG of more than 64768 bytes: its data stored."""
    raw = b"".join(b"\x00" + pattern_rows(320)(y) for y in range(200))
    return header(320, 200) + palette_chunk(PALETTE) + chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b"")


def test_a_damaged_png_is_never_read_as_raw():
    good = whole_page_stored()
    data_at = 33 + 12 + 768 + 8 + 1000
    junk = bytes((i * 7) % 256 for i in range(64768 + 100))
    cases = [  # name, content, the program's notice (None: RAW, last), the converter's exit code
        ("flipped.png", good[:data_at] + bytes([good[data_at] ^ 1]) + good[data_at + 1:],
         "not a valid png file [flipped.png]", 1),
        ("missing.png", good[:data_at] + good[data_at + 1:], "not a valid png file [missing.png]", 1),
        ("ihdr.png", header(320, 200) + junk[:100], "not a valid png file [ihdr.png]", 1),
        ("sig_only.img", PNG_SIGNATURE + junk[:200], "error reading file", 1),
        ("bad_ihdr.img", PNG_SIGNATURE + b"\x00\x00\x00\x0dIHDR" + junk[:64768], None, 0),
    ]
    files = {name: content for name, content, _, _ in cases}
    files["start.kr3"] = fs.kr3_file(bytes((x ^ y) % 256 for y in range(200) for x in range(320)),
                                     bytes((i * 3) % 64 for i in range(768)))
    script = fs.READY + opening("start.kr3", "start")
    for name, _, _, _ in cases:
        script += opening(name, name[:-4])
    r = ks.run(script + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    before = r.dump("start.dump")
    with tempfile.TemporaryDirectory() as tmp:
        for name, content, notice, convert_code in cases:
            stem = name[:-4]
            if notice is None:
                fs.expect_box(r, stem + ".raw", "RAW file [%s] loaded" % name, fs.REST)
                ks.expect(r.dump(stem + ".dump") == (content[:64000], bytes(c & 63 for c in content[64000:64768])),
                          name + " read as RAW", r)
            else:
                fs.expect_box(r, stem + ".raw", notice, fs.REST)
                ks.expect(r.dump(stem + ".dump") == before, name + " changes nothing", r)
            source = os.path.join(tmp, name)
            with open(source, "wb") as f:
                f.write(content)
            done = subprocess.run([CONVERT, source, os.path.join(tmp, stem + ".pcx")], capture_output=True)
            lines = done.stderr.decode().splitlines()
            ks.expect(done.returncode == convert_code, "kurel-convert %s: exit %d" % (name, done.returncode))
            if convert_code:
                ks.expect(len(lines) == 1 and name in lines[0], "kurel-convert %s: one line %r" % (name, lines))
            if name.endswith(".png"):
                ks.expect("not a valid png file" in lines[0], "kurel-convert %s: %r" % (name, lines))


def write_interlaced_rgb(path, width, height, colour):
    """An interlaced RGB PNG of one colour, pass by pass."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    squeeze, data = zlib.compressobj(1), b""
    for x0, y0, dx, dy in passes:
        columns, rows = len(range(x0, width, dx)), len(range(y0, height, dy))
        if columns:
            row = b"\x00" + bytes(colour) * columns
            data += b"".join(squeeze.compress(row) for _ in range(rows))
    with open(path, "wb") as f:
        f.write(header(width, height, colour=2, interlace=1) + chunk(b"IDAT", data + squeeze.flush()) +
                chunk(b"IEND", b""))


def test_pictures_of_any_size_open_in_bounded_memory():
    own_palette = bytes(c >> 2 for entry in PALETTE for c in entry)
    cases = {  # name: the file's writer, the canvas and palette expected
        "huge.png": (lambda path: write_rows_png(path, 9000, 8000, pattern_rows(9000), 1),
                     b"".join(pattern_rows(9000)(y)[:320] for y in range(200)), own_palette),
        # 300 MiB of stored rows.
        "big.png": (lambda path: write_rows_png(path, 16384, 19200, pattern_rows(16384), 0),
                    b"".join(pattern_rows(16384)(y)[:320] for y in range(200)), own_palette),
        "wide.png": (lambda path: write_rows_png(path, 70000, 2, pattern_rows(70000), 6),
                     b"".join(pattern_rows(70000)(y)[:320] for y in range(2)) + bytes(320 * 198), own_palette),
        # Interlaced: read whole, at the most pixels that are read so.
        "adam7.png": (lambda path: write_interlaced_rgb(path, 2048, 2048, (16, 32, 48)), bytes(64000), None),
    }
    files = {"interlaced.png": header(3000, 3000, interlace=1) + palette_chunk(PALETTE) +
             chunk(b"IDAT", zlib.compress(b"\x00" * 100)) + chunk(b"IEND", b""),
             "start.kr3": fs.kr3_file(bytes((x ^ y) % 256 for y in range(200) for x in range(320)),
                                      bytes((i * 3) % 64 for i in range(768)))}
    for name, (writer, canvas_wanted, palette_wanted) in cases.items():
        script = fs.READY + opening("start.kr3", "start") + opening(name, "part") + opening("interlaced.png", "refused")
        r = ks.run(script + ks.QUIT, files=files, writers={name: writer}, measure=True)
        ks.expect(r.code == 0, "quits normally", r)
        if name == "big.png":
            ks.expect(os.path.getsize(r.path(name)) >= 300 << 20, "big.png holds 300 MiB", r)
        fs.expect_box(r, "part.raw", "png picture [%s] too big" % name, fs.REST)
        canvas, palette = r.dump("part.dump")
        ks.expect(canvas == canvas_wanted, name + ": its top-left part", r)
        if palette_wanted is None:
            ks.expect(palette[:3] == bytes([4, 8, 12]), name + ": its one colour", r)
        else:
            ks.expect(palette == palette_wanted, name + ": its palette", r)
        fs.expect_box(r, "refused.raw", "png picture [interlaced.png] too big to open", fs.REST)
        ks.expect(r.dump("refused.dump") == r.dump("part.dump"), "a refused picture changes nothing", r)
        # The runner's peak memory (VmHWM): measured but under the sanitizers.
        ks.expect(r.peak_kib is None or r.peak_kib * 1024 < 64 * 1000 * 1000,
                  "%s opens within 64 MB: peak %s KiB" % (name, r.peak_kib), r)


def test_unused_palette_entries_are_built_in_palette_1():
    # Without its data file the program starts in palette 1.
    r = ks.run("wait 200\nshot default.raw\n" + ks.EDIT + ks.QUIT, data_file=False)
    _, palette_1 = r.raw_shot("default.raw")
    few = [(250, 0, 0), (0, 250, 0), (0, 0, 250)]
    files = {
        "indexed.png": header(8, 4) + palette_chunk(few) + chunk(b"IDAT", zlib.compress(
            b"".join(b"\x00" + bytes((x + y) % 3 for x in range(8)) for y in range(4)))) + chunk(b"IEND", b""),
        "rgb.png": png_bytes(rgb(10, 10, 2)),
    }
    r = ks.run(fs.READY + opening("indexed.png", "indexed") + opening("rgb.png", "rgb") + ks.QUIT, files=files)
    ks.expect(r.code == 0, "quits normally", r)
    canvas, palette = r.dump("indexed.dump")
    ks.expect(palette[:9] == bytes(c >> 2 for entry in few for c in entry), "the picture's own colours", r)
    ks.expect(palette[9:] == palette_1[9:], "entries 3 on from palette 1", r)
    ks.expect(canvas[:8] == bytes(x % 3 for x in range(8)), "the picture's own indexes", r)
    _, palette = r.dump("rgb.dump")
    ks.expect(palette[6:] == palette_1[6:], "an RGB picture of two colours: entries 2 on from palette 1", r)
    ks.expect(ks.converted("indexed.png", files["indexed.png"], "indexed.pal")[9:] == palette_1[9:],
              "kurel-convert fills them alike")


if __name__ == "__main__":
    ks.main(globals())
