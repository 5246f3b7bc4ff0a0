"""giflib's GIF decoder (the program's and the converter's) and stb_image's
(the browser build's) give the same for every GIF of a table: the files
Pillow writes and files made by hand, each with the pixels and palette
Pillow reads from it; and damaged files, which both refuse.

    test_gif_decoders.py PROBE_GIFLIB PROBE_STB

Each probe decodes a file and writes the result, size, pixels and palette.
"""

import io
import os
import subprocess
import sys
import tempfile

from PIL import Image

import gif_files


def decode(probe, path):
    out = path + "." + os.path.basename(probe)
    done = subprocess.run([probe, path, out], capture_output=True, timeout=60)
    if done.returncode != 0:
        return b"probe failed: %d %s" % (done.returncode, done.stderr)
    with open(out, "rb") as f:
        return f.read()


def result_of(decoded):
    lines = decoded.split(b"\n", 3)
    return lines[1].decode(errors="replace") if len(lines) > 1 else decoded.decode(errors="replace")


def pillow_view(data):
    """What Pillow makes of a file's first frame: size, indexes, palette."""
    im = Image.open(io.BytesIO(data))
    return im.size, bytes(im.getdata()), [v >> 2 for v in im.getpalette()]


def picture_of(decoded):
    head, rest = decoded.split(b"\n", 2)[2].split(b"\n", 1)
    width, height = (int(v) for v in head.split())
    return (width, height), rest[:width * height], list(rest[width * height:])


def main():
    giflib, stb = sys.argv[1], sys.argv[2]
    failures = []
    pillow = gif_files.pillow_cases()
    table = {name: (data, "decoded") for name, data in pillow.items()}
    table.update({name: (data, "decoded") for name, data in gif_files.hand_made_cases().items()})
    table.update(gif_files.damaged_cases())
    with tempfile.TemporaryDirectory() as folder:
        for n, (what, (data, expected)) in enumerate(table.items()):
            path = os.path.join(folder, "case%d.gif" % n)
            with open(path, "wb") as f:
                f.write(data)
            from_giflib, from_stb = decode(giflib, path), decode(stb, path)
            if from_giflib != from_stb:
                failures.append("%s: the decoders differ: giflib %s, stb_image %s"
                                % (what, result_of(from_giflib), result_of(from_stb)))
                continue
            if result_of(from_giflib) != expected:
                failures.append("%s: %s, expected %s (%r)" % (what, result_of(from_giflib), expected,
                                                             from_giflib[:80]))
                continue
            # Pillow widens the codes of a code size of 1 one code later than
            # giflib and stb_image (and the encoder here) do.
            if expected == "decoded" and what != "a code size of 1":
                size, pixels, palette = pillow_view(data)
                got_size, got_pixels, got_palette = picture_of(from_giflib)
                if (got_size, got_pixels) != (size, pixels):
                    failures.append("%s: not Pillow's pixels" % what)
                if got_palette[:len(palette)] != palette:
                    failures.append("%s: not Pillow's palette" % what)
    for f in failures:
        print(f)
    print("%d GIF files, %d failures" % (len(table), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
