"""libpng's PNG decoder (the program's and the converter's) and stb_image's
(the browser build's) give the same for every PNG of a table: each colour
type and bit depth, interlaced and not, every row filter, palettes with
repeated colours and indexes past their end, transparency, too many colours,
too large, and files damaged in the ways a download or a disk damages them.

    test_png_decoders.py PROBE_LIBPNG PROBE_STB

Each probe decodes a file and writes the result, size, pixels and palette.
"""

import os
import random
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


def rows_only(width, height, rows):
    """An indexed picture of width x height whose image data holds only its first rows."""
    raw = b"".join(b"\x00" + bytes((x * 3 + y) % 251 for x in range(width)) for y in range(rows))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)) +
            chunk(b"PLTE", bytes(c for entry in varied_palette(251) for c in entry)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


GOOD = png(13, 11, 3, 8, index(8), varied_palette(256))


# Damaged files on which the decoders once disagreed, found among generated
# ones (they are fuzz seeds too): each shows a rule of libpng's that the
# browser's decoder follows. Name: whether libpng decodes it.
FOUND = {"incomplete-literal-length-code": "damaged", "data-past-the-rows-stream-cut": "damaged",
         "data-used-up-before-the-last-row": "damaged", "stream-unchecked-past-a-piece": "decoded",
         "block-of-type-3": "damaged"}


def found(name):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "found", name + ".png"), "rb") as f:
        return f.read()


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
        "interlaced, larger than a page": png(333, 207, 3, 8, index(8), varied_palette(256), interlace=1),
        "interlaced, smaller than one block": png(3, 2, 3, 4, index(4), varied_palette(16), interlace=1),
        "image data in two chunks": png(13, 11, 2, 8, colours(100), split=True),
        "more image data than the picture holds": png(9, 9, 3, 8, index(8), varied_palette(256), surplus=b"\x00" * 30),
        "one pixel": png(1, 1, 3, 8, lambda x, y: (7,), varied_palette(256)),
        "an ancillary chunk with a wrong CRC": GOOD[:33] + chunk(b"tEXt", b"a\x00b", crc=1) + GOOD[33:],
        "an unknown ancillary chunk": GOOD[:33] + chunk(b"teSt", b"xyz") + GOOD[33:],
        "an unknown critical chunk": GOOD[:33] + chunk(b"TEST", b"xyz") + GOOD[33:],
        "interlaced, more pixels than the budget": png(1, 1, 0, 8, grey(8), ihdr_size=(3000, 3000), interlace=1),
        "rows the page shows wider than the budget": png(1, 1, 2, 8, lambda x, y: (1, 2, 3), ihdr_size=(30000, 9000)),
        "a size given without its data": png(1, 1, 0, 8, grey(8), ihdr_size=(9000, 9000)),
        "9000x8000, only the rows the page shows there": rows_only(9000, 8000, 200),
        "70000x2 RGB": png(70000, 2, 2, 8, lambda x, y: ((x // 300) % 7, y, 5)),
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
    adler = bytearray(GOOD)
    idat_end = len(GOOD) - 12 - 4
    adler[idat_end - 1] ^= 0x40
    adler[idat_end:idat_end + 4] = struct.pack(">I", zlib.crc32(bytes(adler[33 + 12 + 768 + 4:idat_end])))
    table["a wrong Adler-32"] = bytes(adler)
    table["an invalid chunk name"] = GOOD[:33] + chunk(b"te\x00t", b"xyz") + GOOD[33:]
    table["ancillary chunks before the palette"] = GOOD[:33] + chunk(b"tEXt", b"a\x00b") + chunk(b"gAMA", b"\x00\x00\xb1\x8f") + GOOD[33:]
    table["the palette twice"] = GOOD[:33] + GOOD[33:33 + 12 + 768] + GOOD[33:]
    table["an empty palette in an RGB picture"] = png(20, 9, 2, 8, colours(50), [])
    table["IEND before the image data"] = GOOD[:33 + 12 + 768] + chunk(b"IEND", b"") + GOOD[33 + 12 + 768:]
    table["bytes after IEND"] = GOOD + b"trailing bytes"
    table["a chunk length past 2^31"] = GOOD[:33] + b"\x80\x00\x00\x01tEXt" + GOOD[37:]
    table.update({"found: " + name: found(name) for name in FOUND})
    table["the palette after the image data"] = GOOD[:33] + GOOD[33 + 12 + 768:-12] + GOOD[33:33 + 12 + 768] + GOOD[-12:]
    return table


def idat_split(data, size):
    """The file with its image data in IDAT chunks of at most size bytes."""
    out, at, stream = data[:8], 8, b""
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        kind = data[at + 4:at + 8]
        if kind == b"IDAT":
            stream += data[at + 8:at + 8 + length]
        else:
            if stream:
                out += b"".join(chunk(b"IDAT", stream[i:i + size]) for i in range(0, len(stream), size))
                stream = b""
            out += data[at:at + 12 + length]
        at += 12 + length
    return out


def chunks_of(data):
    """The chunks after the signature, whole (length, type, data, CRC)."""
    out, at = [], 8
    while at + 12 <= len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        out.append(data[at:at + 12 + length])
        at += 12 + length
    return out


def recompressed(level, strategy=zlib.Z_DEFAULT_STRATEGY):
    def compress(raw):
        c = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
        return c.compress(raw) + c.flush()
    return compress


def bases():
    """Small pictures of every kind that the damaged files are made from."""
    made = [
        png(40, 30, 3, 8, index(8), varied_palette(256)),
        png(23, 9, 3, 2, index(2), varied_palette(4)),
        png(19, 7, 0, 16, lambda x, y: ((x * 3001 + y * 77) % 65536,)),
        png(30, 20, 2, 8, colours(120)),
        png(20, 9, 6, 8, lambda x, y: (x * 9, y * 20, 7, (x * y) % 256), trns=None),
        png(21, 13, 2, 8, colours(100), interlace=1),
        png(13, 11, 3, 4, index(4), varied_palette(16), interlace=1),
        png(19, 7, 0, 8, grey(8), extra=chunk(b"tEXt", b"a\x00b") + chunk(b"gAMA", b"\x00\x00\xb1\x8f")),
        png(40, 30, 3, 8, index(8), varied_palette(256), idat=None),
    ]
    # The same pictures stored, with fixed codes, and in many chunks.
    raw_picture = png(40, 30, 3, 8, index(8), varied_palette(256))
    for compress in (recompressed(0), recompressed(9, zlib.Z_FIXED), recompressed(1)):
        made.append(recompress(raw_picture, compress))
    made.append(idat_split(made[0], 97))
    made.append(idat_split(made[3], 40))
    # Taller than a page: only the rows the page shows are read.
    made.append(png(7, 230, 3, 8, index(8), varied_palette(256)))
    made.append(idat_split(png(5, 210, 2, 8, colours(30)), 64))
    return made


def recompress(data, compress):
    stream = b"".join(c[8:-4] for c in chunks_of(data) if c[4:8] == b"IDAT")
    raw = zlib.decompress(stream)
    kept = [c for c in chunks_of(data) if c[4:8] != b"IDAT"]
    return data[:8] + b"".join(kept[:-1]) + chunk(b"IDAT", compress(raw)) + kept[-1]


def with_crc_fixed(whole):
    return whole[:-4] + struct.pack(">I", zlib.crc32(whole[4:-4]))


def damaged(base, rng):
    """base damaged in one of the ways files are damaged, or in two."""
    kind = rng.randrange(9)
    parts = chunks_of(base)
    head = base[:8]
    if not parts or (kind in (2, 3, 8) and not any(c[4:8] == b"IDAT" for c in parts)):
        kind = rng.randrange(2)
    if kind == 0:   # cut short
        return base[:rng.randrange(8, max(9, len(base)))]
    if kind == 1:   # a byte changed anywhere past the signature
        at = rng.randrange(8, len(base))
        return base[:at] + bytes([base[at] ^ rng.randrange(1, 256)]) + base[at + 1:]
    if kind == 2:   # a byte of the image data changed, its CRC made right
        n = rng.choice([i for i, c in enumerate(parts) if c[4:8] == b"IDAT"])
        c = parts[n]
        at = rng.randrange(8, max(9, len(c) - 4))
        if at < len(c) - 4:
            c = with_crc_fixed(c[:at] + bytes([c[at] ^ (1 << rng.randrange(8))]) + c[at + 1:])
        parts[n] = c
    elif kind == 3:   # the Adler-32 wrong, every CRC right
        n = max(i for i, c in enumerate(parts) if c[4:8] == b"IDAT")
        c = parts[n]
        if len(c) >= 16:
            at = len(c) - 5 - rng.randrange(min(4, len(c) - 12))
            parts[n] = with_crc_fixed(c[:at] + bytes([c[at] ^ rng.randrange(1, 256)]) + c[at + 1:])
    elif kind == 4:   # a wrong CRC
        n = rng.randrange(len(parts))
        c = parts[n]
        parts[n] = c[:-4] + bytes([c[-4] ^ rng.randrange(1, 256)]) + c[-3:]
    elif kind == 5:   # a chunk of a name of any kind, critical or not, anywhere
        name = bytes(rng.choice(b"abcXYZ IDATPLTE\x00\xff1") for _ in range(4))
        if rng.random() < 0.5:
            name = rng.choice([b"tEXt", b"teSt", b"TEST", b"PLTE", b"IDAT", b"IEND", b"IHDR", b"tRNS", b"gAMA"])
        data = bytes(rng.randrange(256) for _ in range(rng.choice([0, 1, 3, 12, 768])))
        parts.insert(rng.randrange(len(parts) + 1), chunk(name, data))
    elif kind == 6:   # two chunks swapped
        i, j = rng.randrange(len(parts)), rng.randrange(len(parts))
        parts[i], parts[j] = parts[j], parts[i]
    elif kind == 7:   # a chunk left out or given twice
        n = rng.randrange(len(parts))
        if rng.random() < 0.5:
            del parts[n]
        else:
            parts.insert(rng.randrange(len(parts) + 1), parts[n])
    else:   # surplus or missing bytes in the image data, every CRC right
        n = max(i for i, c in enumerate(parts) if c[4:8] == b"IDAT")
        c = parts[n]
        body = c[8:-4]
        body = body + bytes(rng.randrange(256) for _ in range(rng.randrange(1, 6))) if rng.random() < 0.5 or not body \
            else body[:-rng.randrange(1, min(8, len(body)) + 1)]
        parts[n] = chunk(b"IDAT", body)
    out = head + b"".join(parts)
    return damaged(out, rng) if rng.random() < 0.1 else out


def generated_corpus(count):
    rng = random.Random(1994)
    made = bases()
    return [damaged(rng.choice(made), rng) for _ in range(count)]


def probe_all(probe, files, folder):
    corpus, answers = os.path.join(folder, "corpus"), os.path.join(folder, "answers." + os.path.basename(probe))
    with open(corpus, "wb") as f:
        for data in files:
            f.write(struct.pack("<I", len(data)) + data)
    done = subprocess.run([probe, corpus, answers], capture_output=True)
    if done.returncode != 0:
        sys.exit("%s failed: %d %s" % (probe, done.returncode, done.stderr.decode()))
    out = []
    with open(answers, "rb") as f:
        data = f.read()
    at = 0
    while at < len(data):
        n = struct.unpack("<I", data[at:at + 4])[0]
        out.append(data[at + 4:at + 4 + n])
        at += 4 + n
    return out


def result_of(answer):
    return answer.split(b"\n")[1].decode()


def main():
    libpng, stb = sys.argv[1], sys.argv[2]
    failures = 0
    table = cases()
    generated = generated_corpus(12000)
    files = list(table.values()) + generated
    with tempfile.TemporaryDirectory() as folder:
        expected, got = probe_all(libpng, files, folder), probe_all(stb, files, folder)
    kinds = set()
    for n, what in enumerate(table):
        kinds.add(result_of(expected[n]))
        if expected[n] != got[n]:
            failures += 1
            print("FAILED %s: libpng %r, stb_image %r" % (what, expected[n][:40], got[n][:40]))
        else:
            print("ok     %s (%s)" % (what, result_of(expected[n])))
    # The table reaches every result, or it proves less than it seems to.
    for kind in ("decoded", "damaged", "too many colours", "too large"):
        if kind not in kinds:
            failures += 1
            print("FAILED no case gives %s" % kind)
    # Both decoders walk the chunks alike: what each case must give.
    refused = {"RGB of many colours": "too many colours", "interlaced, more pixels than the budget": "too large",
               "rows the page shows wider than the budget": "too large"}
    for what in ("an unknown critical chunk", "a size given without its data", "no palette",
                 "a bit depth the colour type has not", "image data cut short", "image data not compressed",
                 "an empty palette", "a palette of 300 entries", "a palette cut mid-entry", "not a PNG",
                 "the signature alone", "IHDR only", "cut in the image data", "no IEND",
                 "a wrong CRC in the image data", "a wrong CRC in IHDR", "an ancillary chunk before IHDR",
                 "a critical chunk before IHDR", "IHDR twice", "a wrong Adler-32", "an invalid chunk name",
                 "the palette twice", "an empty palette in an RGB picture", "IEND before the image data",
                 "a chunk length past 2^31", "the palette after the image data"):
        refused[what] = "damaged"
    for name, result in FOUND.items():
        if result != "decoded":
            refused["found: " + name] = result
    names = list(table)
    for n, what in enumerate(names):
        if result_of(expected[n]) != refused.get(what, "decoded"):
            failures += 1
            print("FAILED %s: %s, not %s" % (what, result_of(expected[n]), refused.get(what, "decoded")))
    big = expected[names.index("9000x8000, only the rows the page shows there")].split(b"\n", 3)
    if big[2] != b"320 200 cut" or big[3][:320 * 200] != bytes((x * 3 + y) % 251 for y in range(200) for x in range(320)):
        failures += 1
        print("FAILED the top-left part of 9000x8000")
    wide = expected[names.index("70000x2 RGB")].split(b"\n", 3)
    if wide[2] != b"320 2 cut" or wide[3][:320] != bytes(x // 300 for x in range(320)):
        failures += 1
        print("FAILED the top-left part of 70000x2")
    outcomes = {}
    differ = 0
    for n, data in enumerate(generated):
        a, b = expected[len(table) + n], got[len(table) + n]
        outcomes[result_of(a)] = outcomes.get(result_of(a), 0) + 1
        if a != b:
            differ += 1
            if differ <= 20:
                print("FAILED generated file %d (%s): libpng %r, stb_image %r" % (n, data[:60].hex(), a[:30], b[:30]))
    print("generated files: %d, by libpng's outcome %s; %d differ" % (len(generated), outcomes, differ))
    failures += differ
    # Damage that is found must be there: most generated files are refused,
    # and some still decode (ancillary damage, surplus data).
    if outcomes.get("damaged", 0) < len(generated) // 2 or outcomes.get("decoded", 0) < len(generated) // 20:
        failures += 1
        print("FAILED the generated files are not damaged as meant")
    print("%d failed" % failures if failures else "all agree")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
