"""kurel-convert: every format to PNG and back, BIT rectangles, refused
inputs that write nothing, and the usage and exit codes."""
import os
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "interop"))
from pictures import read_raw, run_convert, scratch_dir, source_picture  # noqa: E402


def widened(v6):
    return (v6 << 2) | (v6 >> 4)


def bit_file(x1, y1, x2, y2, rows, palette6):
    data = b"BMP98n\x00\x00" + b"".join(v.to_bytes(2, "little") for v in (x1, y1, x2, y2))
    return data + bytes(rows) + bytes(palette6)


class Convert(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir()
        self.dir.__enter__()
        self.source = source_picture(320, 200, colours=150)
        self.source.save("src.png")
        self.palette6 = [v >> 2 for v in self.source.getpalette()[:768]]

    def tearDown(self):
        self.dir.__exit__(None, None, None)

    def convert_ok(self, *args):
        code, out, err = run_convert(*args)
        self.assertEqual(code, 0, err)
        return err

    def assert_png_is_source(self, path):
        im = Image.open(path)
        self.assertEqual((im.mode, im.size), ("P", (320, 200)))
        self.assertEqual(im.tobytes(), self.source.tobytes())
        self.assertEqual(im.getpalette()[:768], [widened(v) for v in self.palette6])

    def test_every_format_to_png_keeps_the_pixels(self):
        for ext in ("k38", "KR3", "raw", "pcx", "bmp", "Png"):
            with self.subTest(ext=ext):
                self.convert_ok("src.png", "pic." + ext)
                self.convert_ok("pic." + ext, "back.png")
                self.assert_png_is_source("back.png")

    def test_palette_file_and_raw_layout(self):
        self.convert_ok("src.png", "pic.k38")
        self.convert_ok("pic.k38", "pic.pal")
        with open("pic.pal", "rb") as f:
            self.assertEqual(list(f.read()), self.palette6)
        self.convert_ok("pic.k38", "pic.raw")
        pixels, palette = read_raw("pic.raw")
        self.assertEqual(pixels, self.source.tobytes())
        self.assertEqual(list(palette), self.palette6)

    def test_bit_is_its_rectangle(self):
        rows = [(x * 3 + y) % 200 for y in range(5) for x in range(10)]
        with open("clip.bit", "wb") as f:
            f.write(bit_file(10, 20, 19, 24, rows, self.palette6))
        self.convert_ok("clip.bit", "clip.png")
        im = Image.open("clip.png")
        self.assertEqual(im.size, (10, 5))
        self.assertEqual(list(im.tobytes()), rows)
        self.convert_ok("clip.bit", "clip.k38")
        self.convert_ok("clip.k38", "page.png")
        page = Image.open("page.png")
        self.assertEqual(page.size, (320, 200))
        for y in range(200):
            for x in range(320):
                want = rows[y * 10 + x] if x < 10 and y < 5 else 0
                self.assertEqual(page.getpixel((x, y)), want, (x, y))

    def test_png_inputs(self):
        rgb = self.source.convert("RGB")
        rgb.save("rgb.png")
        self.convert_ok("rgb.png", "rgb.raw")
        pixels, palette = read_raw("rgb.raw")
        for y in range(0, 200, 7):
            for x in range(0, 320, 3):
                i = pixels[y * 320 + x]
                self.assertEqual(tuple(palette[3 * i:3 * i + 3]), tuple(v >> 2 for v in rgb.getpixel((x, y))))
        Image.new("L", (30, 20), 200).save("grey.png")
        self.convert_ok("grey.png", "grey.raw")
        pixels, palette = read_raw("grey.raw")
        self.assertEqual(tuple(palette[3 * pixels[0]:3 * pixels[0] + 3]), (50, 50, 50))
        self.assertEqual(pixels[30], 0)   # beside the picture: index 0

        big = source_picture(400, 300)
        big.save("big.png")
        err = self.convert_ok("big.png", "big.png.raw")
        self.assertIn("too big", err)
        pixels, _ = read_raw("big.png.raw")
        self.assertEqual(pixels, big.crop((0, 0, 320, 200)).tobytes())
        # A failure is one line, even for a picture that would have been cut.
        code, _, err = run_convert("big.png", os.path.join("nowhere", "big.raw"))
        self.assertEqual(code, 1)
        self.assertEqual(len(err.strip().splitlines()), 1, err)
        self.assertIn("cannot create", err)

    def test_refused_inputs_write_nothing(self):
        noise = Image.effect_noise((64, 64), 80).convert("RGB")
        noise = Image.merge("RGB", (noise.getchannel(0), noise.transpose(Image.Transpose.ROTATE_90).getchannel(0),
                                    noise.transpose(Image.Transpose.FLIP_LEFT_RIGHT).getchannel(0)))
        noise.save("many.png")
        Image.new("1", (320, 200), 1).save("mono.pcx")
        Image.new("RGB", (320, 200), (1, 2, 3)).save("true.bmp")
        with open("short.raw", "wb") as f:
            f.write(b"hello")
        with open("bad.k38", "wb") as f:
            f.write(b"K38.99a\x01" + bytes(2000))
        with open("keep.png", "wb") as f:
            f.write(b"old")
        cases = [
            ("many.png", "more than 256 colours"),
            ("mono.pcx", "not an 8-bit image"),
            ("true.bmp", "not an 8-bit bmp"),
            ("short.raw", "error reading"),
            ("bad.k38", "not a valid k38 file"),
            ("missing.kr3", "cannot open"),
        ]
        for name, why in cases:
            with self.subTest(input=name):
                for out in ("new.png", "keep.png"):
                    code, _, err = run_convert(name, out)
                    self.assertEqual(code, 1)
                    self.assertIn(why, err)
                    self.assertEqual(len(err.strip().splitlines()), 1, err)
                self.assertFalse(os.path.exists("new.png"))
                with open("keep.png", "rb") as f:
                    self.assertEqual(f.read(), b"old")

    def test_usage(self):
        code, out, _ = run_convert("--help")
        self.assertEqual(code, 0)
        self.assertIn("usage: kurel-convert IN OUT", out)
        for args in ((), ("src.png",), ("a", "b", "c"), ("src.png", "out.gif"), ("src.png", "noextension"),
                     ("--fast", "src.png")):
            with self.subTest(args=args):
                code, _, err = run_convert(*args)
                self.assertEqual(code, 2)
                self.assertTrue(err)
        self.assertFalse(os.path.exists("out.gif"))


if __name__ == "__main__":
    unittest.main()
