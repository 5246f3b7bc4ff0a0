"""GIF files for the tests: written by Pillow (1-, 2-, 4- and 8-bit,
interlaced, local colour tables, transparency, animations), made by hand
(an image at an offset on its screen, extensions, tables shorter than the
indexes, no clear code first), and damaged in the ways a download or a disk
damages them. The hand-made files code every pixel as a literal LZW code,
which any decoder reads."""

import io
import struct

from PIL import Image


def palette_of(n, seed=0):
    return [((k * 37 + seed) % 256, (k * 101 + 3 * seed) % 256, (k * 53 + 7 * seed) % 256) for k in range(n)]


def pillow_picture(width, height, colours, seed=0):
    im = Image.new("P", (width, height))
    im.putpalette([c for entry in palette_of(256, seed) for c in entry])
    im.putdata([(x * 7 + y * 3 + (x * y) % 13 + seed) % colours for y in range(height) for x in range(width)])
    return im


def pillow_gif(im, **options):
    out = io.BytesIO()
    im.save(out, "GIF", **options)
    return out.getvalue()


def pillow_cases():
    """Files as Pillow writes them, by name."""
    animation = [pillow_picture(60, 40, 64, seed) for seed in (0, 5, 9)]
    return {
        "Pillow 1-bit": pillow_gif(pillow_picture(320, 200, 2)),
        "Pillow 2-bit": pillow_gif(pillow_picture(320, 200, 4)),
        "Pillow 4-bit": pillow_gif(pillow_picture(320, 200, 16)),
        "Pillow 8-bit": pillow_gif(pillow_picture(320, 200, 256)),
        "Pillow 8-bit, not optimized": pillow_gif(pillow_picture(97, 61, 256), optimize=False),
        "Pillow interlaced": pillow_gif(pillow_picture(101, 67, 200), interlace=True),
        "Pillow interlaced, 4-bit": pillow_gif(pillow_picture(33, 13, 16), interlace=True),
        "Pillow with a local table": pillow_gif(pillow_picture(80, 50, 100), include_color_table=True),
        "Pillow with transparency": pillow_gif(pillow_picture(320, 200, 16), transparency=3),
        "Pillow larger than a page": pillow_gif(pillow_picture(400, 260, 50)),
        "Pillow animation": pillow_gif(animation[0], save_all=True, append_images=animation[1:], duration=100,
                                       loop=0),
    }


def pack_codes(codes):
    """(value, width) codes packed least significant bit first."""
    out, bits, used = bytearray(), 0, 0
    for value, width in codes:
        bits |= value << used
        used += width
        while used >= 8:
            out.append(bits & 255)
            bits >>= 8
            used -= 8
    if used:
        out.append(bits)
    return bytes(out)


def literal_codes(indexes, code_size, clear_first=True, end=True, extra=()):
    """Every index as its own code, with the code width the decoder keeps,
    and a clear code before the table fills."""
    clear = 1 << code_size
    width, avail, fresh = code_size + 1, clear + 2, True
    codes = [(clear, width)] if clear_first else []
    for value in list(indexes) + list(extra):
        codes.append((value, width))
        if not fresh:
            avail += 1
        if avail == 1 << width and width < 12:
            width += 1
        fresh = False
        if avail >= 4000:
            codes.append((clear, width))
            width, avail, fresh = code_size + 1, clear + 2, True
    if end:
        codes.append((clear + 1, width))
    return pack_codes(codes)


def sub_blocks(data):
    return b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255)) + b"\x00"


def table(entries):
    return bytes(c for entry in entries for c in entry)


def size_bits(entries):
    return max(0, (entries - 1).bit_length() - 1)


def image(left, top, width, height, pixels, code_size=8, local=None, interlaced=False, data=None):
    """An image descriptor, its table and its data; pixels(x, y) gives the
    index of each pixel."""
    flags = (0x40 if interlaced else 0) | ((0x80 | size_bits(len(local))) if local else 0)
    rows = list(range(height))
    if interlaced:
        rows = list(range(0, height, 8)) + list(range(4, height, 8)) + list(range(2, height, 4)) + list(
            range(1, height, 2))
    if data is None:
        data = literal_codes([pixels(x, y) for y in rows for x in range(width)], code_size)
    out = b"\x2c" + struct.pack("<HHHHB", left, top, width, height, flags)
    return out + (table(local) if local else b"") + bytes([code_size]) + sub_blocks(data)


def graphic_control(transparent=None):
    flags = 1 if transparent is not None else 0
    return b"\x21\xf9\x04" + bytes([flags]) + b"\x0a\x00" + bytes([transparent or 0]) + b"\x00"


def gif(width, height, blocks, global_table=None, background=0, version=b"GIF89a", trailer=True):
    flags = (0x80 | 0x70 | size_bits(len(global_table))) if global_table else 0
    out = version + struct.pack("<HHBBB", width, height, flags, background, 0)
    return out + (table(global_table) if global_table else b"") + b"".join(blocks) + (b"\x3b" if trailer else b"")


def pattern(colours):
    return lambda x, y: (x * 5 + y * 3 + x * y) % colours


def hand_made_cases():
    """Files that decode, made by hand."""
    pal = palette_of(256)
    small = image(0, 0, 13, 11, pattern(256))
    return {
        "an image at an offset on a larger screen": gif(12, 9, [image(3, 2, 5, 4, pattern(16))], palette_of(16),
                                                        background=7),
        "an offset image with a transparent index": gif(12, 9, [graphic_control(5), image(3, 2, 5, 4, pattern(16))],
                                                        palette_of(16)),
        "a local table and no global one": gif(13, 11, [image(0, 0, 13, 11, pattern(32), local=palette_of(32, 4))]),
        "a local table beside a global one": gif(13, 11, [image(0, 0, 13, 11, pattern(16), 4, palette_of(16, 9))],
                                                 palette_of(16)),
        "indexes past the table's end": gif(9, 9, [image(0, 0, 9, 9, pattern(8), code_size=3)], palette_of(4)),
        "extensions before the image": gif(13, 11, [b"\x21\xfe" + sub_blocks(b"a comment"),
                                                    b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", small], pal),
        "hand-made interlaced": gif(7, 19, [image(0, 0, 7, 19, pattern(256), interlaced=True)], pal),
        "no clear code first": gif(13, 11, [image(0, 0, 13, 11, pattern(256), data=literal_codes(
            [pattern(256)(x, y) for y in range(11) for x in range(13)], 8, clear_first=False))], pal),
        "a code size of 2": gif(6, 5, [image(0, 0, 6, 5, pattern(4), code_size=2)], palette_of(4)),
        "a code size of 1": gif(6, 5, [image(0, 0, 6, 5, pattern(2), code_size=1)], palette_of(2)),
        "a clear code after every 4000": gif(200, 50, [image(0, 0, 200, 50, pattern(256))], pal),
        "codes after the last pixel": gif(9, 9, [image(0, 0, 9, 9, pattern(16), data=literal_codes(
            [pattern(16)(x, y) for y in range(9) for x in range(9)], 8, extra=[1, 2, 3]))], pal),
        "no end code": gif(9, 9, [image(0, 0, 9, 9, pattern(16), data=literal_codes(
            [pattern(16)(x, y) for y in range(9) for x in range(9)], 8, end=False))], pal),
        "GIF87a": gif(13, 11, [small], pal, version=b"GIF87a"),
        "no trailer": gif(13, 11, [small], pal, trailer=False),
        "bytes after the trailer": gif(13, 11, [small], pal) + b"junk",
        "a damaged second image": gif(13, 11, [small, small[:20]], pal, trailer=False),
        "one pixel": gif(1, 1, [image(0, 0, 1, 1, lambda x, y: 200)], pal),
        "a screen of the largest size": gif(2048, 2048, [image(2040, 2044, 8, 4, pattern(16))], pal),
    }


def damaged_cases():
    """Files that both decoders must refuse, each with the result expected."""
    pal = palette_of(16)
    good = gif(13, 11, [image(0, 0, 13, 11, pattern(16))], pal)
    image_at = 13 + 48
    whole = pillow_gif(pillow_picture(320, 200, 256))
    pixels = [pattern(16)(x, y) for y in range(11) for x in range(13)]
    return {
        "cut in half": (whole[:len(whole) // 2], "damaged"),
        "cut in the image data": (good[:-20], "damaged"),
        "cut inside the image descriptor": (good[:image_at + 5], "damaged"),
        "cut after the image descriptor": (good[:image_at + 10], "damaged"),
        "cut inside the screen descriptor": (good[:10], "damaged"),
        "cut inside the global table": (good[:13 + 20], "damaged"),
        "cut inside an extension": (gif(13, 11, [b"\x21\xfe\x10abc"], pal, trailer=False), "damaged"),
        "an image without data": (good[:image_at + 10] + b"\x08\x00\x3b", "damaged"),
        "no image, only the trailer": (gif(13, 11, [], pal), "damaged"),
        "an unknown block": (gif(13, 11, [b"\x99"], pal), "damaged"),
        "data that ends before the image does": (gif(13, 11, [image(0, 0, 13, 11, None,
                                                                    data=literal_codes(pixels[:100], 8))], pal),
                                                 "damaged"),
        "data without an end code that stops short": (gif(13, 11, [image(0, 0, 13, 11, None, data=literal_codes(
            pixels[:100], 8, end=False))], pal), "damaged"),
        "a code past the table": (gif(13, 11, [image(0, 0, 13, 11, None, data=pack_codes(
            [(256, 9), (1, 9), (300, 9)]))], pal), "damaged"),
        "an image outside the screen": (gif(10, 11, [image(0, 0, 13, 11, pattern(16))], pal), "damaged"),
        "a screen without pixels": (gif(0, 0, [image(0, 0, 13, 11, pattern(16))], pal), "damaged"),
        "an image without pixels": (gif(13, 11, [image(0, 0, 0, 11, pattern(16), data=literal_codes([], 8))], pal),
                                    "damaged"),
        "a code size of 0": (gif(4, 1, [image(0, 0, 4, 1, lambda x, y: 0, code_size=0)], pal), "damaged"),
        "a code size of 9": (good[:image_at + 10] + b"\x09" + good[image_at + 11:], "damaged"),
        "no colour table": (gif(13, 11, [image(0, 0, 13, 11, pattern(16))]), "damaged"),
        "too large": (gif(2049, 2048, [image(0, 0, 1, 1, lambda x, y: 0)], pal), "too large"),
        "not a GIF": (b"GIF88a" + good[6:], "damaged"),
        "the signature alone": (good[:6], "damaged"),
    }
