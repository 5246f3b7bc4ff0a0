"""Shared helpers of the interop and converter tests: test pictures made with
Pillow, running kurel-convert, and reading what it writes."""
import os
import subprocess
import tempfile

from PIL import Image

CONVERT = os.environ.get("KUREL_CONVERT", "kurel-convert")
MAGICK = "/usr/bin/convert"


def source_picture(width, height, colours=100):
    """A palette picture of more than 16 colours with diagonal bands, so every
    row differs and runs of several lengths occur."""
    im = Image.new("P", (width, height))
    palette = []
    for i in range(256):
        palette += [(i * 37) % 256, (i * 91 + 17) % 256, (255 - i * 13) % 256]
    im.putpalette(palette)
    im.putdata([((x // 3) * 7 + y * 5 + (x * y) % 11) % colours for y in range(height) for x in range(width)])
    return im


def run_convert(*args):
    """Runs kurel-convert; returns (exit code, stdout, stderr)."""
    done = subprocess.run([CONVERT, *args], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def read_raw(path):
    """The 64000 pixels and 768 6-bit palette components of a RAW file."""
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) == 64768, len(data)
    return data[:64000], data[64000:]


def rgb_of_raw(pixels, palette, x, y):
    i = pixels[y * 320 + x]
    return tuple(palette[3 * i:3 * i + 3])


class scratch_dir:
    """A temporary directory that the test works in."""

    def __enter__(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.old = os.getcwd()
        os.chdir(self.tmp.name)
        return self.tmp.name

    def __exit__(self, *exc):
        os.chdir(self.old)
        self.tmp.cleanup()
