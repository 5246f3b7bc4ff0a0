"""Interop: PCX files we write are read by Pillow, ImageMagick and netpbm
with identical pixels and palette; PCX and 8-bit BMP files those tools write
are read by us with the pixels and palette the tool itself reports."""
import io
import os
import subprocess
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
from pictures import MAGICK, read_raw, rgb_of_raw, run_convert, scratch_dir, source_picture  # noqa: E402

SIZES = [(320, 200), (321, 200), (100, 50)]


def rgb_by_magick(path):
    """The picture's RGB pixels as ImageMagick decodes them, and its size."""
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path],
                          capture_output=True, text=True, check=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    data = subprocess.run([MAGICK, path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return w, h, data


def rgb_by_netpbm(path):
    ppm = subprocess.run(["pcxtoppm", path], capture_output=True, check=True).stdout
    im = Image.open(io.BytesIO(ppm)).convert("RGB")
    return im.width, im.height, im.tobytes()


def rgb_by_pillow(path):
    im = Image.open(path).convert("RGB")
    return im.width, im.height, im.tobytes()


class OursReadByThem(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir()
        self.dir.__enter__()
        source_picture(320, 200).save("src.png")
        code, _, err = run_convert("src.png", "ours.pcx")
        self.assertEqual(code, 0, err)
        code, _, err = run_convert("ours.pcx", "ours.raw")
        self.assertEqual(code, 0, err)
        self.pixels, self.palette = read_raw("ours.raw")

    def tearDown(self):
        self.dir.__exit__(None, None, None)

    def test_pillow_reads_the_same_indexes_and_palette(self):
        im = Image.open("ours.pcx")
        self.assertEqual((im.mode, im.size), ("P", (320, 200)))
        self.assertEqual(im.tobytes(), self.pixels)
        self.assertEqual(bytes(im.getpalette()[:768]), bytes(4 * c for c in self.palette))

    def test_magick_and_netpbm_read_the_same_colours(self):
        expected = bytes(4 * c for i in self.pixels for c in self.palette[3 * i:3 * i + 3])
        for name, reader in (("imagemagick", rgb_by_magick), ("netpbm", rgb_by_netpbm)):
            with self.subTest(reader=name):
                w, h, rgb = reader("ours.pcx")
                self.assertEqual((w, h), (320, 200))
                self.assertEqual(rgb, expected)


class TheirsReadByUs(unittest.TestCase):
    def check(self, path, width, height, tool_rgb, tool_indexes=None):
        """Reads path with kurel-convert and compares each pixel of the
        top-left 320x200 part with the tool's colour (cut to 6 bits)."""
        code, _, err = run_convert(path, "back.raw")
        self.assertEqual(code, 0, err)
        self.assertEqual("too big" in err, width > 320 or height > 200)
        pixels, palette = read_raw("back.raw")
        w, h, rgb = tool_rgb
        self.assertEqual((w, h), (width, height))
        for y in range(200):
            for x in range(320):
                if x < width and y < height:
                    at = 3 * (y * width + x)
                    want = tuple(v >> 2 for v in rgb[at:at + 3])
                    got = rgb_of_raw(pixels, palette, x, y)
                    if got != want:
                        self.fail(f"{path}: pixel {x},{y} is {got}, the tool says {want}")
                    if tool_indexes is not None and pixels[y * 320 + x] != tool_indexes[y * width + x]:
                        self.fail(f"{path}: index at {x},{y} differs")
                elif pixels[y * 320 + x] != 0:
                    self.fail(f"{path}: pixel {x},{y} outside the picture is not 0")

    def test_pcx_files_of_other_writers(self):
        for width, height in SIZES:
            with self.subTest(size=(width, height)), scratch_dir():
                im = source_picture(width, height)
                im.save("src.png")
                im.save("pillow.pcx")
                self.check("pillow.pcx", width, height, rgb_by_pillow("pillow.pcx"), Image.open("pillow.pcx").tobytes())
                subprocess.run([MAGICK, "src.png", "magick.pcx"], check=True)
                self.check("magick.pcx", width, height, rgb_by_magick("magick.pcx"))
                im.convert("RGB").save("src.ppm")
                with open("netpbm.pcx", "wb") as out:
                    subprocess.run(["ppmtopcx", "-8bit", "src.ppm"], stdout=out, stderr=subprocess.DEVNULL, check=True)
                self.check("netpbm.pcx", width, height, rgb_by_netpbm("netpbm.pcx"))

    def test_eight_bit_bmp_files_of_other_writers(self):
        for width, height in SIZES:
            with self.subTest(size=(width, height)), scratch_dir():
                im = source_picture(width, height)
                im.save("src.png")
                im.save("pillow.bmp")
                self.check("pillow.bmp", width, height, rgb_by_pillow("pillow.bmp"), Image.open("pillow.bmp").tobytes())
                subprocess.run([MAGICK, "src.png", "magick.bmp"], check=True)
                with open("magick.bmp", "rb") as f:
                    head = f.read(34)
                # ImageMagick's default: a V5 header (124 bytes), RLE8.
                self.assertEqual((int.from_bytes(head[14:18], "little"), int.from_bytes(head[30:34], "little")), (124, 1))
                self.check("magick.bmp", width, height, rgb_by_magick("magick.bmp"))
                subprocess.run([MAGICK, "src.png", "-compress", "None", "BMP3:magick3.bmp"], check=True)
                self.check("magick3.bmp", width, height, rgb_by_magick("magick3.bmp"))


if __name__ == "__main__":
    unittest.main()
