"""kurel-convert: every format to PNG and back, BIT rectangles, refused
inputs that write nothing, foreign formats refused by name, the standard
streams, the system's reasons, and the usage, options and exit codes."""
import io
import os
import random
import re
import resource
import struct
import subprocess
import sys
import unittest
import zlib

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "interop"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "gif_decoders"))
import gif_files  # noqa: E402
from pictures import CONVERT, read_raw, run_convert, scratch_dir, source_picture  # noqa: E402

# The sanitizers reserve more address space than a memory limit leaves.
SANITIZED = os.environ.get("KUREL_SANITIZED") == "1"
READS = "kurel-convert reads K38, KR3, BIT, RAW, PCX, BMP, PNG and GIF"


def run_bytes(*args, stdin=b""):
    """Runs kurel-convert with bytes in and out: (exit code, stdout, stderr text)."""
    done = subprocess.run([CONVERT, *args], input=stdin, capture_output=True, timeout=60)
    return done.returncode, done.stdout, done.stderr.decode()


def contents(path):
    with open(path, "rb") as f:
        return f.read()


def png_chunks(data):
    """A PNG's chunks, (type, data) in order."""
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.append((kind, data[at + 8:at + 8 + length]))
        at += 12 + length
    return chunks


def noise(width, height):
    """An RGB picture of noise, which no format compresses much."""
    grey = Image.effect_noise((width, height), 120)
    return Image.merge("RGB", (grey, grey.transpose(Image.Transpose.FLIP_LEFT_RIGHT),
                               grey.transpose(Image.Transpose.FLIP_TOP_BOTTOM)))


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
        # With its whole palette the PNG is the source; with the colours it
        # shows it is the same picture to the eye.
        for ext in ("k38", "KR3", "raw", "pcx", "bmp", "Png", "gif", "GIF"):
            with self.subTest(ext=ext):
                self.convert_ok("--whole-palette", "src.png", "pic." + ext)
                self.convert_ok("--whole-palette", "pic." + ext, "back.png")
                self.assert_png_is_source("back.png")
                self.convert_ok("pic." + ext, "seen.png")
                self.assertEqual(Image.open("seen.png").convert("RGB").tobytes(),
                                 Image.open("back.png").convert("RGB").tobytes())

    def test_png_has_the_colours_shown_each_once(self):
        # Indexes 7 and 200 are one colour; 30 another; the rest are not shown.
        palette6 = bytearray((k * 5 + c * 21) & 63 for k in range(256) for c in range(3))
        palette6[3 * 200:3 * 201] = palette6[3 * 7:3 * 8]
        pixels = bytes((200, 30, 7, 30)[(x + y) % 4] for y in range(200) for x in range(320))
        with open("few.raw", "wb") as f:
            f.write(pixels + palette6)
        self.convert_ok("few.raw", "few.png")
        chunks = png_chunks(contents("few.png"))
        self.assertEqual([k for k, _ in chunks], [b"IHDR", b"PLTE", b"IDAT", b"IEND"])
        self.assertEqual(chunks[0][1][8:10], bytes([8, 3]))
        self.assertEqual(chunks[1][1], bytes(widened(v) for v in palette6[21:24] + palette6[90:93]))
        numbers = bytes({7: 0, 200: 0, 30: 1}[p] for p in pixels)
        self.assertEqual(zlib.decompress(chunks[2][1]),
                         b"".join(b"\x00" + numbers[y * 320:(y + 1) * 320] for y in range(200)))
        # Back in the program's formats: those numbers, the two colours first.
        self.convert_ok("few.png", "back.raw")
        back, back_palette = read_raw("back.raw")
        self.assertEqual((back, back_palette[:6]), (numbers, palette6[21:24] + palette6[90:93]))

    def test_whole_palette_keeps_every_entry_and_unfiltered_rows(self):
        # Pictures whose used colours are few, spread over the palette, or all 256 of them in noise.
        for name, pixels in (("few", bytes((x // 40) * 30 for x in range(320)) * 200),
                             ("noise", random.Random(380).randbytes(64000))):
            with self.subTest(name):
                palette6 = bytes((k * 5 + c * 21) & 63 for k in range(256) for c in range(3))
                with open(name + ".raw", "wb") as f:
                    f.write(pixels + palette6)
                self.convert_ok("--whole-palette", name + ".raw", name + ".png")
                chunks = png_chunks(contents(name + ".png"))
                self.assertEqual([k for k, _ in chunks], [b"IHDR", b"PLTE", b"IDAT", b"IEND"])
                self.assertEqual(chunks[0][1][8:10], bytes([8, 3]))   # 8-bit indexes
                self.assertEqual(chunks[1][1], bytes(widened(v) for v in palette6))
                rows = zlib.decompress(chunks[2][1])
                self.assertEqual(rows, b"".join(b"\x00" + pixels[y * 320:(y + 1) * 320] for y in range(200)))
                self.convert_ok(name + ".png", name + ".back.raw")
                self.assertEqual(contents(name + ".back.raw"), pixels + palette6)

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
        with open("room.bmp", "wb") as f:   # pixels one byte after its palette's place: no room for an entry
            f.write(b"BM\x1b\0\0\0\0\0\0\0\x1b\0\0\0\x0c\0\0\0\x01\0\x01\0\x01\0\x08\0\xee")
        with open("keep.png", "wb") as f:
            f.write(b"old")
        cases = [
            ("many.png", "more than 256 colours"),
            ("mono.pcx", "not an 8-bit image"),
            ("true.bmp", "not an 8-bit bmp"),
            ("short.raw", "error reading"),
            ("room.bmp", "error reading"),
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

    def assert_refused(self, name, why, code=1):
        """IN is refused with one line naming why, and no output appears."""
        got, out, err = run_bytes(name, "out.png")
        self.assertEqual(got, code, err)
        self.assertIn(why, err)
        self.assertEqual(len(err.strip().splitlines()), 1, err)
        self.assertEqual(out, b"")
        self.assertFalse(os.path.exists("out.png"))
        return err

    def test_foreign_formats_are_refused_by_name(self):
        big = noise(320, 240)
        made = {"a.jpg": ("JPEG", {"quality": 100}), "a.tif": ("TIFF", {}),
                "a.webp": ("WEBP", {"lossless": True})}
        for name, (kind, options) in made.items():
            big.save(name, kind, **options)
            self.assertGreater(os.path.getsize(name), 64768, name)
        Image.new("RGB", (8, 8)).save("a.ppm")
        Image.new("L", (8, 8)).save("a.pgm")
        Image.new("1", (8, 8)).save("a.pbm")
        icon = io.BytesIO()
        Image.new("RGB", (16, 16)).save(icon, "PNG")
        icon = icon.getvalue()
        made_by_hand = {
            "a.qoi": b"qoif" + struct.pack(">II", 8, 8) + b"\x03\x00" + bytes(70000),
            "a.iff": b"FORM" + struct.pack(">I", 70000) + b"ILBM" + bytes(70000),
            "a.psd": b"8BPS\x00\x01" + bytes(70000),
            "a.jp2": b"\x00\x00\x00\x0cjP  \r\n\x87\n" + bytes(70000),
            "a.ico": b"\0\0\1\0\1\0" + bytes([16, 16, 0, 0, 1, 0, 32, 0]) + struct.pack("<II", len(icon), 22) + icon,
        }
        for name, data in made_by_hand.items():
            with open(name, "wb") as f:
                f.write(data)
        expected = {"a.jpg": "a JPEG picture", "a.tif": "a TIFF picture",
                    "a.webp": "a WebP picture", "a.ppm": "a netpbm PPM picture", "a.pgm": "a netpbm PGM picture",
                    "a.pbm": "a netpbm PBM picture", "a.qoi": "a QOI picture", "a.iff": "an ILBM/IFF picture",
                    "a.psd": "a PSD picture", "a.jp2": "a JPEG 2000 picture", "a.ico": "an ICO picture"}
        for name, kind in expected.items():
            with self.subTest(input=name):
                err = self.assert_refused(name, kind)
                self.assertEqual(err, "kurel-convert: %s: %s; %s\n" % (name, kind, READS))
        # Anything else of a RAW picture's size is still read as RAW pixels,
        # a first pixel row that looks like an icon directory's start too.
        with open("zeros.raw", "wb") as f:
            f.write(b"\0\0\1\0\1\0" + bytes(64768 - 6))
        self.convert_ok("zeros.raw", "zeros.png")

    def test_png_signature_damage_and_raw(self):
        good = contents("src.png")
        with open("cut.png", "wb") as f:
            f.write(good[:len(good) // 2])
        err = self.assert_refused("cut.png", "not a valid png file")
        self.assertNotIn("libpng", err)
        # A RAW picture whose first pixels happen to be the PNG signature.
        raw = good[:8] + bytes((i * 7) % 256 for i in range(64000 - 8)) + bytes(range(64)) * 12
        with open("sig.raw", "wb") as f:
            f.write(raw)
        self.convert_ok("sig.raw", "sig.kr3")
        self.convert_ok("sig.kr3", "back.raw")
        self.assertEqual(contents("back.raw"), raw)
        # As such it is RAW, not PNG, to a prefix too.
        self.convert_ok("raw:sig.raw", "again.raw")
        self.assertEqual(contents("again.raw"), raw)
        self.assertEqual(run_convert("png:sig.raw", "again.kr3")[::2], (1, "kurel-convert: sig.raw: not a PNG picture\n"))

    def test_standard_streams_match_the_file_forms(self):
        self.convert_ok("src.png", "src.pcx")
        for fmt in ("png", "pcx", "k38", "kr3", "raw", "bmp", "pal"):
            with self.subTest(format=fmt):
                self.convert_ok("src.pcx", "file." + fmt)
                want = contents("file." + fmt)
                code, out, err = run_bytes("src.pcx", fmt + ":-")
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(out, want)
                code, out, err = run_bytes("-", fmt.upper() + ":-", stdin=contents("src.pcx"))
                self.assertEqual((code, out), (0, want), err)
        code, out, _ = run_bytes("src.pcx", "-")
        self.assertEqual((code, out), (0, contents("file.png")))
        # A prefix names the format of a file too.
        self.convert_ok("src.pcx", "pcx:written.png")
        self.assertEqual(contents("written.png"), contents("src.pcx"))

    def test_output_prefixes(self):
        """A known prefix names the format (png8: is PNG: ours are indexed);
        any other prefix of letters and digits is refused by name and writes
        nothing; a name that is no prefix is a file name."""
        self.convert_ok("src.png", "file.pcx")
        self.convert_ok("src.png", "file.png")
        written = [("PNG8:a.png", "a.png", "file.png"), ("png8:-", None, "file.png"),
                   ("./png8:b.png", "png8:b.png", "file.png"), ("x-y:c.pcx", "x-y:c.pcx", "file.pcx")]
        for out, name, same_as in written:
            with self.subTest(out=out):
                code, stdout, err = run_bytes("src.png", out)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(contents(name) if name else stdout, contents(same_as))
        refused = [("tga:x", "tga:x: unknown format tga: ("), ("png9:x.png", "png9:x.png: unknown format png9: ("),
                   ("bit:x.bit", "kurel-convert has no BIT writer"), ("x.bit", "kurel-convert has no BIT writer"),
                   ("x.png8", "unknown output format"), ("png:", "no name after the format")]
        for out, why in refused:
            with self.subTest(out=out):
                code, stdout, err = run_bytes("src.png", out)
                self.assertEqual(code, 2, err)
                self.assertIn(why, err)
                self.assertEqual(len(err.splitlines()), 1, err)
        self.assertEqual(sorted(os.listdir(".")), sorted(["src.png", "file.pcx", "file.png", "a.png", "png8:b.png",
                                                          "x-y:c.pcx"]))

    def test_input_prefixes(self):
        """A prefix on IN makes sure of the format: the content must be of
        it; png:- reads standard input."""
        self.convert_ok("src.png", "pic.k38")
        self.convert_ok("src.png", "pic.raw")
        self.convert_ok("src.png", "want.pcx")
        self.convert_ok("src.png", "pic.gif")
        Image.new("RGB", (8, 8)).save("photo.jpg", "JPEG")
        accepted = [("png:src.png", None), ("PNG8:src.png", None), ("k38:pic.k38", None), ("raw:pic.raw", None),
                    ("png:-", "src.png"), ("k38:-", "pic.k38"), ("gif:pic.gif", None), ("GIF:-", "pic.gif")]
        for arg, stdin in accepted:
            with self.subTest(input=arg):
                code, _, err = run_bytes(arg, "out.pcx", stdin=contents(stdin) if stdin else b"")
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(contents("out.pcx"), contents("want.pcx"))
                os.remove("out.pcx")
        refused = [("png:pic.k38", b"", 1, "pic.k38: not a PNG picture but a K38 picture\n"),
                   ("raw:src.png", b"", 1, "src.png: not a RAW picture but a PNG picture\n"),
                   ("pcx:pic.raw", b"", 1, "pic.raw: not a PCX picture\n"),
                   ("png:photo.jpg", b"", 1, "photo.jpg: not a PNG picture but a JPEG picture\n"),
                   ("png:-", contents("pic.k38"), 1, "-: not a PNG picture but a K38 picture\n"),
                   ("gif:src.png", b"", 1, "src.png: not a GIF picture but a PNG picture\n"),
                   ("pal:pic.raw", b"", 1, "pic.raw: a palette file holds no picture ("),
                   ("gpl:pic.raw", b"", 1, "pic.raw: not a GIMP palette\n"),
                   ("jpg:photo.jpg", b"", 2, "jpg:photo.jpg: unknown format jpg: (")]
        for arg, stdin, want_code, why in refused:
            with self.subTest(input=arg):
                code, _, err = run_bytes(arg, "out.pcx", stdin=stdin)
                self.assertEqual(code, want_code, err)
                self.assertTrue(err.startswith("kurel-convert: " + why), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertFalse(os.path.exists("out.pcx"))

    def test_errors_give_the_systems_reason(self):
        os.mkdir("folder.png")
        cases = [
            (("missing.kr3", "out.png"), "missing.kr3: cannot open the file: No such file or directory"),
            (("folder.png", "out.png"), "folder.png: cannot open the file: Is a directory"),
            (("src.png", "nowhere/out.png"), "nowhere/out.png: cannot create the file: No such file or directory"),
            (("src.png", "folder.png"), "folder.png: cannot create the file: Is a directory"),
        ]
        for args, why in cases:
            with self.subTest(args=args):
                code, _, err = run_convert(*args)
                self.assertEqual((code, err), (1, "kurel-convert: " + why + "\n"))
        self.assertFalse(os.path.exists("out.png"))

    def test_writing_through_a_link_and_into_a_device(self):
        with open("real.pcx", "wb") as f:
            f.write(b"old")
        os.symlink("real.pcx", "link.pcx")
        self.convert_ok("src.png", "pcx:link.pcx")
        self.convert_ok("src.png", "direct.pcx")
        self.assertTrue(os.path.islink("link.pcx"))
        self.assertEqual(contents("real.pcx"), contents("direct.pcx"))
        self.convert_ok("src.png", "pcx:/dev/null")
        self.assertFalse(os.path.isfile("/dev/null"))

    def test_writing_through_links_as_the_program_saves(self):
        """A link to nothing creates the file it names, through a chain of
        links relative to their own folders; the links stay. A loop of links
        is refused with the system's reason."""
        os.mkdir("sub")
        links = {"dangling.pcx": "made.pcx", "chain.pcx": "sub/hop", "sub/hop": "../far.pcx",
                 "nowhere.pcx": "missing/x.pcx", "loop.pcx": "loop2.pcx", "loop2.pcx": "loop.pcx"}
        for link, target in links.items():
            os.symlink(target, link)
        self.convert_ok("src.png", "direct.pcx")
        for out, made in (("dangling.pcx", "made.pcx"), ("chain.pcx", "far.pcx")):
            with self.subTest(out=out):
                self.convert_ok("src.png", out)
                self.assertTrue(os.path.islink(out))
                self.assertEqual(contents(made), contents("direct.pcx"))
        for out, why in (("nowhere.pcx", "No such file or directory"), ("loop.pcx", "Too many levels of symbolic links")):
            with self.subTest(out=out):
                code, _, err = run_convert("src.png", out)
                self.assertEqual((code, err), (1, "kurel-convert: %s: cannot create the file: %s\n" % (out, why)))
        self.assertEqual(sorted(os.listdir(".")), sorted(["src.png", "direct.pcx", "made.pcx", "far.pcx", "sub",
                                                          *[n for n in links if "/" not in n]]))
        self.assertEqual(os.listdir("sub"), ["hop"])

    def run_limited(self, args, stdin, address_space=None, within=10):
        """kurel-convert with its address space limited, as by ulimit -v
        (skipped under the sanitizers, which need more): (code, stderr)."""
        def limit():
            if address_space and not SANITIZED:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
        done = subprocess.run([CONVERT, *args], stdin=stdin, capture_output=True, timeout=within, preexec_fn=limit)
        return done.returncode, done.stderr.decode()

    def test_inputs_beyond_256_mib_are_refused(self):
        """Under ulimit -v 2000000, standard input from /dev/zero and a file
        of 300 MiB end within seconds with one line; 256 MiB is the most read
        (a sparse RAW of exactly that converts)."""
        mib = 1 << 20
        for name, size in (("big.raw", 300 * mib), ("over.raw", 256 * mib + 1), ("most.raw", 256 * mib)):
            with open(name, "wb") as f:
                f.truncate(size)
        with open("/dev/zero", "rb") as zero:
            code, err = self.run_limited(["-", "out.png"], zero, 2000000 * 1024)
        self.assertEqual((code, err), (1, "kurel-convert: -: larger than 256 MiB, more than kurel-convert reads\n"))
        for name in ("big.raw", "over.raw"):
            with self.subTest(input=name):
                code, err = self.run_limited([name, "out.png"], subprocess.DEVNULL, 2000000 * 1024)
                self.assertEqual((code, err),
                                 (1, "kurel-convert: %s: larger than 256 MiB, more than kurel-convert reads\n" % name))
        self.assertFalse(os.path.exists("out.png"))
        code, err = self.run_limited(["most.raw", "out.png"], subprocess.DEVNULL, 2000000 * 1024)
        self.assertEqual((code, err), (0, ""))
        with open("most.raw", "rb") as f:
            code, err = self.run_limited(["raw:-", "out.pcx"], f, 2000000 * 1024)
        self.assertEqual((code, err), (0, ""))

    def test_memory_running_out_is_one_line(self):
        """An input that cannot be held in the memory left is refused with a
        line of ours, not an abort with the C++ library's words."""
        if SANITIZED:
            self.skipTest("the sanitizers need more address space than the limit leaves")
        with open("mid.raw", "wb") as f:
            f.truncate(200 << 20)
        code, err = self.run_limited(["mid.raw", "out.png"], subprocess.DEVNULL, 100000 * 1024)
        self.assertEqual((code, err), (1, "kurel-convert: mid.raw: out of memory\n"))
        with open("mid.raw", "rb") as f:
            code, err = self.run_limited(["-", "out.png"], f, 100000 * 1024)
        self.assertEqual((code, err), (1, "kurel-convert: -: out of memory\n"))

    def test_version_and_options(self):
        code, out, err = run_convert("--version")
        self.assertEqual((code, err), (0, ""))
        self.assertRegex(out, r"^kurel-convert \(Kurel v3\.80 for Linux\) \d+\.\d+\.\d+\n$")
        code, _, err = run_convert("--fast", "src.png", "out.png")
        self.assertEqual(code, 2)
        self.assertEqual(len(err.strip().splitlines()), 1, err)
        self.assertIn("--fast", err)
        os.rename("src.png", "-src.png")
        self.convert_ok("--", "-src.png", "-out.pcx")
        self.assertTrue(os.path.exists("-out.pcx"))
        self.assertFalse(re.search("usage", run_convert("--", "-src.png", "x.png")[2]))

    def test_usage(self):
        code, out, _ = run_convert("--help")
        self.assertEqual(code, 0)
        self.assertIn("usage: kurel-convert [--whole-palette] IN OUT", out)
        cases = [((), "IN and OUT are needed, 0 names given"), (("src.png",), "IN and OUT are needed, 1 name given"),
                 (("a", "b", "c"), "IN and OUT are needed, 3 names given"),
                 (("src.png", "out.tga"), "out.tga: unknown output format"),
                 (("src.png", "noextension"), "noextension: unknown output format"),
                 (("--fast", "src.png"), "unknown option --fast")]
        for args, why in cases:
            with self.subTest(args=args):
                code, _, err = run_convert(*args)
                self.assertEqual(code, 2)
                self.assertTrue(err.startswith("kurel-convert: " + why + " ("), err)
                self.assertEqual(len(err.splitlines()), 1, err)
        self.assertFalse(os.path.exists("out.tga"))

    def test_gif_output_is_a_still_that_pillow_and_gifsicle_read(self):
        self.convert_ok("src.png", "still.gif")
        with Image.open("still.gif") as im:
            self.assertEqual((im.size, getattr(im, "n_frames", 1)), ((320, 200), 1))
            self.assertEqual(im.tobytes(), self.source.tobytes())
            self.assertEqual(im.getpalette()[:768], [widened(v) for v in self.palette6])
        info = subprocess.run(["gifsicle", "--info", "still.gif"], capture_output=True, text=True, timeout=60)
        self.assertEqual((info.returncode, info.stderr), (0, ""))
        self.assertNotIn("loop", info.stdout)   # a still, no animation block
        code, out, err = run_bytes("src.png", "gif:-")
        self.assertEqual(code, 0, err)
        self.assertEqual(out, contents("still.gif"))
        # A BIT rectangle is a GIF of its own size.
        with open("clip.bit", "wb") as f:
            f.write(bit_file(0, 0, 9, 4, list(range(50)), self.palette6))
        self.convert_ok("clip.bit", "clip.gif")
        with Image.open("clip.gif") as im:
            self.assertEqual(im.size, (10, 5))

    def test_gif_inputs_give_pillows_first_frame(self):
        for what, data in gif_files.pillow_cases().items():
            with self.subTest(gif=what):
                with open("in.gif", "wb") as f:
                    f.write(data)
                err = self.convert_ok("in.gif", "in.raw")
                im = Image.open(io.BytesIO(data))
                self.assertEqual("too big" in err, im.size[0] > 320 or im.size[1] > 200, err)
                page = Image.new("P", (320, 200), 0)
                page.paste(im.crop((0, 0, min(im.size[0], 320), min(im.size[1], 200))), (0, 0))
                pixels, palette = read_raw("in.raw")
                self.assertEqual(pixels, page.tobytes())
                colours = im.getpalette()
                self.assertEqual(list(palette[:len(colours)]), [v >> 2 for v in colours])
        # A table of two entries: the rest of the palette is built-in palette 1.
        with open("two.gif", "wb") as f:
            f.write(gif_files.gif(4, 4, [gif_files.image(0, 0, 4, 4, lambda x, y: x % 2, code_size=2)],
                                  [(255, 255, 0), (0, 0, 255)]))
        self.convert_ok("two.gif", "two.raw")
        _, palette = read_raw("two.raw")
        self.assertEqual(list(palette[:6]), [63, 63, 0, 0, 0, 63])
        self.assertEqual(list(palette[3 * 4:3 * 5]), [42, 0, 0])     # red of the sixteen text colours
        self.assertEqual(list(palette[3 * 15:3 * 16]), [63, 63, 63])

    def test_damaged_gifs_are_refused_and_write_nothing(self):
        with open("keep.png", "wb") as f:
            f.write(b"old")
        for what, (data, result) in gif_files.damaged_cases().items():
            if not data.startswith((b"GIF87a", b"GIF89a")):
                continue   # no GIF signature: RAW, as any unknown file
            with self.subTest(gif=what):
                with open("bad.gif", "wb") as f:
                    f.write(data)
                for out in ("new.png", "keep.png"):
                    code, _, err = run_convert("bad.gif", out)
                    self.assertEqual(code, 1, err)
                    why = "picture too big to open" if result == "too large" else "not a valid gif file: "
                    self.assertTrue(err.startswith("kurel-convert: bad.gif: " + why), err)
                    self.assertEqual(len(err.strip().splitlines()), 1, err)
                self.assertFalse(os.path.exists("new.png"))
                self.assertEqual(contents("keep.png"), b"old")

    def test_any_picture_gives_its_palette_in_every_format(self):
        self.convert_ok("src.png", "pic.pcx")
        outputs = {"pal.gpl": b"GIMP Palette\n", "pal.act": None, "pal.hex": None, "jasc:pal.pal": b"JASC-PAL\r\n",
                   "PAL.GPL": b"GIMP Palette\n", "own.pal": None}
        for out, header in outputs.items():
            with self.subTest(output=out):
                self.convert_ok("pic.pcx", out)
                name = out.split(":")[-1]
                if header:
                    self.assertTrue(contents(name).startswith(header))
                # And back to the program's own palette file: the same 256 entries.
                self.convert_ok(name, "back.pal")
                self.assertEqual(list(contents("back.pal")), self.palette6)
        self.assertEqual(len(contents("pal.act")), 768)
        self.assertEqual(contents("pal.hex").splitlines()[0], b"%02x%02x%02x" % tuple(widened(v) for v in self.palette6[:3]))
        self.assertEqual(list(contents("own.pal")), self.palette6)
        # A chain through every format and from the standard input.
        self.convert_ok("pal.gpl", "c.act")
        self.convert_ok("c.act", "c.hex")
        self.convert_ok("c.hex", "jasc:c.pal")
        code, out, err = run_bytes("-", "gpl:-", stdin=contents("c.pal"))
        self.assertEqual(code, 0, err)
        self.assertEqual(out, contents("pal.gpl"))
        # A prefix on IN reads a palette whatever its name, standard input too.
        code, out, err = run_bytes("act:-", "hex:-", stdin=contents("c.act"))
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, contents("c.hex"))
        os.rename("c.act", "colours.bin")
        self.convert_ok("act:colours.bin", "d.pal")
        self.assertEqual(list(contents("d.pal")), self.palette6)

    def test_palette_inputs_of_other_tools(self):
        with open("made.hex", "wb") as f:
            f.write(b"FF0000\n00ff00\n\n#0000FF\n")
        with open("gimp.gpl", "wb") as f:
            f.write(b"GIMP Palette\nName: Three\nColumns: 3\n#\n255   0   0\tRed\n  0 255   0\tGreen\n"
                    b"  0   0 255\tBlue\n")
        with open("counted.act", "wb") as f:
            f.write(bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]) + bytes([9] * 759) + b"\x00\x03\xff\xff")
        expected = [63, 0, 0, 0, 63, 0, 0, 0, 63] + [0] * 759
        for name in ("made.hex", "gimp.gpl", "counted.act"):
            with self.subTest(input=name):
                self.convert_ok(name, "three.pal")
                self.assertEqual(list(contents("three.pal")), expected)
        # A palette holds no picture; a list of more than 256 colours is refused by name.
        with open("many.hex", "wb") as f:
            f.write(b"123456\n" * 257)
        for name, why in (("made.hex", "a palette file holds no picture"), ("many.hex", "more than 256 colours"),
                          ("gimp.gpl", "a palette file holds no picture")):
            with self.subTest(refused=name):
                self.assert_refused(name, why)


if __name__ == "__main__":
    unittest.main()
