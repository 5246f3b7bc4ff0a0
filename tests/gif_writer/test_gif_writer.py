"""The GIF writer: frames given to it come back from Pillow as the same
pictures, with their delays and the loop; gifsicle reads the file without a
word of warning, sees each later frame cut to the rectangle that changed and
a local colour table exactly where a frame's palette is not the global one.
KUREL_GIF_FRAMES names the writer under test (natively cgif's; the browser's
under node is given as a command line in KUREL_GIF_FRAMES_WEB)."""
import os
import random
import shlex
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import gif_check as gc  # noqa: E402

W, H = 320, 200


def palette_of(seed):
    rnd = random.Random(seed)
    return bytes(rnd.randrange(64) for _ in range(768))


def writers():
    found = [("native", [os.environ.get("KUREL_GIF_FRAMES", "build/tests/gif_frames")])]
    if os.environ.get("KUREL_GIF_FRAMES_WEB"):
        found.append(("web", shlex.split(os.environ["KUREL_GIF_FRAMES_WEB"])))
    return found


def animation():
    """Frames that exercise every rule: a stroke, the same picture again, a
    palette change seen only where its entry is used, one of an entry no
    pixel uses, the global palette back, indexes up to 255, a long delay."""
    p0, p1 = palette_of(1), bytearray(palette_of(1))
    p1[3 * 7:3 * 7 + 3] = b"\x3f\x00\x00"
    p2 = bytearray(p1)
    p2[3 * 200:3 * 200 + 3] = b"\x00\x3f\x3f"   # entry 200 is never drawn
    a = bytearray(W * H)
    frames = [(bytes(a), p0, 10)]
    for x in range(30, 60):
        a[25 * W + x] = 7
    frames.append((bytes(a), p0, 10))
    frames.append((bytes(a), p0, 10))            # the same again
    frames.append((bytes(a), bytes(p1), 10))     # entry 7 turns red
    frames.append((bytes(a), bytes(p2), 10))     # an unused entry changes
    a[199 * W + 319] = 255
    a[0] = 254
    frames.append((bytes(a), p0, 10))            # the global palette back
    frames.append((bytes(a), p0, 200))
    return p0, frames


class Written(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="gif_writer_")

    def write(self, command, width, height, animated, palette, frames):
        src = os.path.join(self.dir, "frames.bin")
        out = os.path.join(self.dir, "out.gif")
        with open(src, "wb") as f:
            f.write(gc.frame_file(width, height, animated, palette, frames))
        run = subprocess.run(command + [src, out], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return out

    def test_animation(self):
        palette, frames = animation()
        for name, command in writers():
            with self.subTest(writer=name):
                path = self.write(command, W, H, True, palette, frames)
                decoded, info, size = gc.pillow_frames(path)
                self.assertEqual(size, (W, H))
                self.assertEqual(info.get("loop"), 0)
                self.assertEqual(len(decoded), len(frames))
                for n, ((rgb, duration), (pixels, pal, delay)) in enumerate(zip(decoded, frames)):
                    self.assertEqual(rgb, gc.rgb_of(pixels, pal), f"frame {n}")
                    self.assertEqual(duration, delay * 10, f"frame {n}")
                text, err, code, info_frames = gc.gifsicle_info(path)
                self.assertEqual((code, err), (0, ""))
                self.assertIn("loop forever", text)
                self.assertEqual([f["local"] for f in info_frames],
                                 [pal != palette for _, pal, _ in frames])
                expected = [(0, 0, W, H)]
                for before, after in zip(frames, frames[1:]):
                    box = gc.changed_box(gc.rgb_of(before[0], before[1]), gc.rgb_of(after[0], after[1]), W)
                    expected.append(box or (0, 0, 1, 1))
                self.assertEqual([(f["x"], f["y"], f["w"], f["h"]) for f in info_frames], expected)

    def test_still(self):
        rnd = random.Random(5)
        palette = palette_of(9)
        for w, h in [(1, 1), (7, 3), (321, 2)]:
            pixels = bytes(rnd.randrange(256) for _ in range(w * h))
            for name, command in writers():
                with self.subTest(writer=name, size=(w, h)):
                    path = self.write(command, w, h, False, palette, [(pixels, palette, 0)])
                    decoded, info, size = gc.pillow_frames(path)
                    self.assertEqual(size, (w, h))
                    self.assertEqual([rgb for rgb, _ in decoded], [gc.rgb_of(pixels, palette)])
                    self.assertNotIn("loop", info)
                    text, err, code, _ = gc.gifsicle_info(path)
                    self.assertEqual((code, err), (0, ""))
                    self.assertNotIn("loop", text)


if __name__ == "__main__":
    unittest.main()
