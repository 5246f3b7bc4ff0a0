"""libpng's PNG decoder (the program's and the converter's) and stb_image's
(the browser build's) give the same for every PNG of a table: each colour
type and bit depth, interlaced and not, every row filter, palettes with
repeated colours and indexes past their end, transparency, too many colours,
too large, and files damaged in the ways a download or a disk damages them.

    test_png_decoders.py PROBE_LIBPNG PROBE_STB

Each probe decodes a file and writes the result, size, pixels and palette.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

# Adam7: (x start, y start, x step, y step) of each pass.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data, crc=None):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) if crc is None else crc)


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, bits, used = bytearray(), 0, 0
    for s in samples:
        bits = (bits << depth) | s
        used += depth
        if used == 8:
            out.append(bits)
            bits, used = 0, 0
    if used:
        out.append(bits << (8 - used))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filtered(rows, bpp):
    """The rows with filter types 0..4 in turn, as an encoder may choose them."""
    out, previous = bytearray(), bytes(len(rows[0])) if rows else b""
    for n, row in enumerate(rows):
        kind = n % 5
        line = bytearray()
        for i, v in enumerate(row):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, upper_left)][kind]
            line.append((v - predictor) & 255)
        out += bytes([kind]) + line
        previous = row
    return bytes(out)


def png(width, height, colour, depth, pixel, palette=None, trns=None, interlace=0, extra=b"", idat=None,
        ihdr_size=None, surplus=b"", split=False):
    """A PNG whose pixel (x, y) has the samples pixel(x, y) (a tuple)."""
    channels = CHANNELS[colour]
    bpp = max(1, channels * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        ys = range(y0, height, dy)
        if not xs or not ys:
            continue
        rows = [pack_row([s for x in xs for s in pixel(x, y)], depth) for y in ys]
        raw += filtered(rows, bpp)
    w, h = ihdr_size or (width, height)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace))
    if palette is not None:
        data += chunk(b"PLTE", bytes(c for entry in palette for c in entry))
    if trns is not None:
        data += chunk(b"tRNS", trns)
    data += extra
    compressed = zlib.compress(raw + surplus) if idat is None else idat
    if split:
        data += chunk(b"IDAT", compressed[:7]) + chunk(b"IDAT", compressed[7:])
    else:
        data += chunk(b"IDAT", compressed)
    return data + chunk(b"IEND", b"")


def grey(depth):
    top = (1 << depth) - 1
    return lambda x, y: ((x * 3 + y * 5) % (top + 1),)


def rainbow(x, y):
    return ((x * 7) % 256, (y * 13) % 256, ((x + y) * 3) % 256)


def colours(n):
    return lambda x, y: (((x + 3 * y) % n) * 37 % 256, ((x + 3 * y) % n) // 7 * 5, 200)


def varied_palette(n):
    return [((k * 37) % 256, (k * 101) % 256, (k * 53) % 256) for k in range(n)]


def index(depth):
    return lambda x, y: ((x * 5 + y * 3 + x * y) % (1 << depth),)


GOOD = png(13, 11, 3, 8, index(8), varied_palette(256))


def cases():
    table = {
        "indexed 8-bit, a whole page": png(320, 200, 3, 8, index(8), varied_palette(256)),
        "indexed 8-bit, larger than a page": png(333, 207, 3, 8, index(8), varied_palette(256)),
        "indexed 1-bit": png(17, 5, 3, 1, index(1), varied_palette(2)),
        "indexed 2-bit": png(17, 5, 3, 2, index(2), varied_palette(4)),
        "indexed 4-bit": png(17, 5, 3, 4, index(4), varied_palette(16)),
        "a palette with one colour twice": png(9, 9, 3, 2, index(2), [(10, 20, 30), (10, 20, 30), (1, 2, 3), (10, 20, 30)]),
        "indexes past the palette's end": png(9, 9, 3, 4, index(4), varied_palette(5)),
        "indexed with transparency": png(9, 9, 3, 8, index(8), varied_palette(256), trns=bytes(range(0, 256, 2))),
        "grey 1-bit": png(19, 7, 0, 1, grey(1)),
        "grey 2-bit": png(19, 7, 0, 2, grey(2)),
        "grey 4-bit": png(19, 7, 0, 4, grey(4)),
        "grey 8-bit": png(19, 7, 0, 8, grey(8)),
        "grey 16-bit": png(19, 7, 0, 16, lambda x, y: ((x * 3001 + y * 77) % 65536,)),
        "grey with a transparent grey": png(19, 7, 0, 8, grey(8), trns=b"\x00\x05"),
        "grey and alpha": png(19, 7, 4, 8, lambda x, y: ((x * 9) % 256, (y * 40) % 256)),
        "grey and alpha 16-bit": png(19, 7, 4, 16, lambda x, y: ((x * 999) % 65536, 65535)),
        "RGB of 200 colours": png(40, 30, 2, 8, colours(200)),
        "RGB of 256 colours": png(64, 40, 2, 8, colours(256)),
        "RGB of 257 colours": png(64, 40, 2, 8, colours(257)),
        "RGB of many colours": png(64, 40, 2, 8, rainbow),
        "RGB 16-bit": png(20, 9, 2, 16, lambda x, y: ((x % 4) * 16384 + 5, 0, (y % 3) * 300)),
        "RGBA": png(20, 9, 6, 8, lambda x, y: (x * 9, y * 20, 7, (x * y) % 256)),
        "RGBA 16-bit": png(20, 9, 6, 16, lambda x, y: (x * 900, 1, 2, 65535)),
        "RGB with a transparent colour": png(20, 9, 2, 8, colours(50), trns=b"\x00\x25\x00\x00\x00\xc8"),
        "interlaced indexed": png(13, 11, 3, 8, index(8), varied_palette(256), interlace=1),
        "interlaced grey 2-bit": png(13, 11, 0, 2, grey(2), interlace=1),
        "interlaced RGB": png(13, 11, 2, 8, colours(100), interlace=1),
        "interlaced, smaller than one block": png(3, 2, 3, 4, index(4), varied_palette(16), interlace=1),
        "image data in two chunks": png(13, 11, 2, 8, colours(100), split=True),
        "more image data than the picture holds": png(9, 9, 3, 8, index(8), varied_palette(256), surplus=b"\x00" * 30),
        "one pixel": png(1, 1, 3, 8, lambda x, y: (7,), varied_palette(256)),
        "an ancillary chunk with a wrong CRC": GOOD[:33] + chunk(b"tEXt", b"a\x00b", crc=1) + GOOD[33:],
        "an unknown ancillary chunk": GOOD[:33] + chunk(b"teSt", b"xyz") + GOOD[33:],
        "an unknown critical chunk": GOOD[:33] + chunk(b"TEST", b"xyz") + GOOD[33:],
        "too large": png(1, 1, 0, 8, grey(8), ihdr_size=(9000, 9000)),
        "wider than the limit": png(1, 1, 0, 8, grey(8), ihdr_size=(70000, 1)),
        "no palette": png(9, 9, 3, 8, index(8)),
        "a bit depth the colour type has not": png(9, 9, 2, 4, lambda x, y: (1, 2, 3)),
        "image data cut short": png(9, 9, 3, 8, index(8), varied_palette(256), idat=zlib.compress(b"\x00" * 40)),
        "image data not compressed": png(9, 9, 3, 8, index(8), varied_palette(256), idat=b"not zlib at all"),
        "RGB with a suggested palette": png(20, 9, 2, 8, colours(50), varied_palette(16)),
        "grey with a palette": png(19, 7, 0, 8, grey(8), varied_palette(16)),
        "a palette longer than the bit depth allows": png(9, 9, 3, 2, index(2), varied_palette(10)),
        "an empty palette": png(9, 9, 3, 8, index(8), []),
        "RGB with a palette cut mid-entry": png(20, 9, 2, 8, colours(50), [(1, 2, 3), (4, 5)]),
        "a palette of 300 entries": png(9, 9, 3, 8, index(8), varied_palette(300)),
        "a palette cut mid-entry": GOOD[:33] + chunk(b"PLTE", b"\x01\x02\x03\x04") + GOOD[33 + 12 + 768:],
        "not a PNG": b"GIF89a" + GOOD[6:],
        "the signature alone": GOOD[:8],
    }
    table["IHDR only"] = GOOD[:33]
    table["cut in the image data"] = GOOD[:len(GOOD) - 30]
    table["no IEND"] = GOOD[:-12]
    table["a wrong CRC in the image data"] = GOOD[:-16] + b"\x00\x00\x00\x00" + GOOD[-12:]
    table["a wrong CRC in IHDR"] = GOOD[:29] + b"\x00\x00\x00\x00" + GOOD[33:]
    table["an ancillary chunk before IHDR"] = GOOD[:8] + chunk(b"teSt", b"x") + GOOD[8:]
    table["a critical chunk before IHDR"] = GOOD[:8] + chunk(b"PLTE", b"\x01\x02\x03") + GOOD[8:]
    table["IHDR twice"] = GOOD[:33] + GOOD[8:]
    table["the palette after the image data"] = GOOD[:33] + GOOD[33 + 12 + 768:-12] + GOOD[33:33 + 12 + 768] + GOOD[-12:]
    return table


def decode(probe, path):
    out = path + "." + os.path.basename(probe)
    done = subprocess.run([probe, path, out], capture_output=True)
    if done.returncode != 0:
        return b"probe failed: %d %s" % (done.returncode, done.stderr)
    with open(out, "rb") as f:
        return f.read()


def main():
    libpng, stb = sys.argv[1], sys.argv[2]
    failures = 0
    kinds = set()
    with tempfile.TemporaryDirectory() as folder:
        for n, (what, data) in enumerate(cases().items()):
            path = os.path.join(folder, "case%d.png" % n)
            with open(path, "wb") as f:
                f.write(data)
            expected, got = decode(libpng, path), decode(stb, path)
            kinds.add(expected.split(b"\n")[1] if b"\n" in expected else expected)
            if expected != got:
                failures += 1
                print("FAILED %s: libpng %r, stb_image %r" % (what, expected[:40], got[:40]))
            else:
                print("ok     %s (%s)" % (what, expected.split(b"\n")[1].decode()))
    # The table reaches every result, or it proves less than it seems to.
    for kind in (b"decoded", b"damaged", b"too many colours", b"too large"):
        if kind not in kinds:
            failures += 1
            print("FAILED no case gives %s" % kind.decode())
    print("%d passed, %d failed" % (len(cases()) - failures, failures) if failures else "all %d agree" % len(cases()))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
