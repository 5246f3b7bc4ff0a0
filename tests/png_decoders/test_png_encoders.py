"""libpng's PNG encoder (the converter's) and stb_image_write's (the browser
build's) write the same picture for every case of a table, with either
palette: 8-bit indexed, and either the colours the picture uses (each once,
numbered by the lowest index that shows it) or the picture's indexes as they
are with its 256 palette entries, widened from 6 bits as the window widens
them. Pillow checks each file's chunks and CRCs and reads both, and each
decoder reads the other's file back.

    test_png_encoders.py PROBE_LIBPNG PROBE_STB
"""

import io
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image


def widened(v):
    return (v << 2) | (v >> 4)


def ramp_palette():
    return bytes((i * 5 + (i // 256) * 17) % 64 for i in range(768))


def extremes_palette():
    # 0, 63 and the values whose widening differs from a plain shift.
    values = [0, 63, 1, 16, 31, 32, 47, 48, 62]
    return bytes(values[i % len(values)] for i in range(768))


def written(pixels, palette, mode):
    """The indexes and the PLTE chunk a PNG of the picture holds."""
    if mode == "whole":
        return pixels, bytes(widened(v) for v in palette)
    number, colours = {}, []
    for k in sorted(set(pixels)):
        colour = palette[3 * k:3 * k + 3]
        if colour not in colours:
            colours.append(colour)
        number[k] = colours.index(colour)
    return bytes(number[p] for p in pixels), bytes(widened(v) for c in colours for v in c)


def palette_chunk(data):
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"PLTE":
            return data[at + 8:at + 8 + length]
        at += 12 + length
    return None


CASES = {
    "a whole page of every index": (320, 200, bytes((x * 3 + y * 5 + (x ^ y)) % 256 for y in range(200) for x in range(320)),
                                    ramp_palette()),
    "a flat page (long runs)": (320, 200, bytes(200 for _ in range(64000)), extremes_palette()),
    "one pixel": (1, 1, bytes([255]), extremes_palette()),
    "a clipboard rectangle of odd size": (37, 5, bytes((i * 7) % 256 for i in range(37 * 5)), ramp_palette()),
    "one column": (1, 200, bytes(range(200)), ramp_palette()),
    "a few colours spread over the palette, two of them alike": (
        64, 3, bytes((0, 7, 200, 255, 7)[(x + y) % 5] for y in range(3) for x in range(64)),
        bytes(9 if k // 3 in (7, 255) else (k * 11) % 64 for k in range(768))),
}


def run(probe, *args):
    done = subprocess.run([probe, *args], capture_output=True)
    return done.returncode


def decoded(probe, path, folder):
    """What a probe's decoder makes of one PNG file (its corpus of one file)."""
    with open(path, "rb") as f:
        data = f.read()
    corpus, answer = os.path.join(folder, "corpus"), os.path.join(folder, "answer")
    with open(corpus, "wb") as f:
        f.write(struct.pack("<I", len(data)) + data)
    if run(probe, corpus, answer) != 0:
        return None
    with open(answer, "rb") as f:
        out = f.read()
    return out[4:4 + struct.unpack("<I", out[:4])[0]] if len(out) >= 4 else None


def check(libpng, stb, folder, n, what, mode, width, height, pixels, palette):
    source = os.path.join(folder, "case%s.bin" % n)
    with open(source, "wb") as f:
        f.write(pixels + palette)
    indexes, plte = written(pixels, palette, mode)
    problems = []
    files = {}
    for name, probe in (("libpng", libpng), ("stb", stb)):
        out = os.path.join(folder, "case%s.%s.png" % (n, name))
        if run(probe, "--encode" if mode == "used" else "--encode-whole", str(width), str(height), source, out) != 0:
            problems.append("%s does not encode it" % name)
            continue
        with open(out, "rb") as f:
            files[name] = f.read()
        try:
            Image.open(io.BytesIO(files[name])).verify()
        except Exception as error:   # a bad CRC or chunk
            problems.append("%s's file fails Pillow's check: %s" % (name, error))
            continue
        image = Image.open(io.BytesIO(files[name]))
        image.load()
        if image.mode != "P" or image.size != (width, height):
            problems.append("%s's file is %s %s" % (name, image.mode, image.size))
        elif image.tobytes() != indexes:
            problems.append("%s's indexes differ" % name)
        elif palette_chunk(files[name]) != plte:
            problems.append("%s's palette differs" % name)
    # Each decoder reads the other encoder's file as the picture it was: its
    # indexes, the palette's entries (a palette of fewer is filled by the
    # decoders alike), and both read the file alike.
    answers = {}
    for writer, reader in (("stb", libpng), ("libpng", stb)):
        if writer not in files:
            continue
        got = decoded(reader, os.path.join(folder, "case%s.%s.png" % (n, writer)), folder)
        head = b"png\ndecoded\n%d %d\n" % (width, height)
        if got is None:
            problems.append("the other decoder fails on %s's file" % writer)
        elif got[:len(head) + len(indexes)] != head + indexes or \
                got[len(head) + len(indexes):][:len(plte)] != bytes(v >> 2 for v in plte):
            problems.append("the other decoder reads %s's file differently" % writer)
        answers[writer] = got
    if len(answers) == 2 and answers["stb"] != answers["libpng"]:
        problems.append("the decoders fill the palette differently")
    if problems:
        print("FAILED %s: %s" % (what, "; ".join(problems)))
        return False
    print("ok     %s (libpng %d bytes, stb %d bytes)" % (what, len(files["libpng"]), len(files["stb"])))
    return True


def main():
    libpng, stb = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for n, (what, (width, height, pixels, palette)) in enumerate(CASES.items()):
            for mode in ("used", "whole"):
                failures += not check(libpng, stb, folder, "%d%s" % (n, mode), what + ", " + mode, mode,
                                      width, height, pixels, palette)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
