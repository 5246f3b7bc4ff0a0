#!/usr/bin/env bash
# Times kurel-convert as whole processes beside ImageMagick's convert and
# /bin/true: PCX to PNG of three pictures (the splash, noise in 256 colours,
# a drawing of flat shapes and lines), PNG to PCX of the splash, and --help;
# and gives the size of each PNG beside the one ImageMagick writes.
# The commands run in turn, round after round, so that the machine's noise
# falls on all of them alike; each figure is the median of the rounds.
#
#   bench/convert_startup.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 31)
#
# Prints one line a figure: the ratio, its goal, and the medians and the
# spread (25th to 75th percentile) of the times behind it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rounds="${2:-31}"
exec /usr/bin/python3 - "$build" "$rounds" <<'PY'
import hashlib
import os
import shutil
import statistics
import struct
import sys
import tempfile
import time

build, rounds = sys.argv[1], max(15, int(sys.argv[2]))
ours = os.path.abspath(os.path.join(build, "src", "kurel-convert"))
splash = os.path.abspath(os.path.join(build, "data", "kurel380.dat"))
magick = "/usr/bin/convert"
for path in (ours, splash, magick):
    if not os.path.exists(path):
        sys.exit("missing " + path)
PICTURES = ("splash", "noise", "drawing")


class numbers:
    """A small generator of its own, so that the drawing is the same everywhere."""
    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def noise_picture():
    """Every pixel any of 256 colours, all different, from a hash: nothing to compress
    (the generator's low bits would repeat from row to row)."""
    pixels = b"".join(hashlib.sha256(b"noise %d" % k).digest() for k in range(2000))
    palette = bytes(c for k in range(256) for c in (k & 63, k >> 2, (k * 37) & 63))
    return pixels + palette


def drawing_picture(palette):
    """Filled boxes and discs and lines in a few dozen colours on white."""
    r = numbers(1995)
    pixels = bytearray([15] * 64000)

    def put(x, y, c):
        if 0 <= x < 320 and 0 <= y < 200:
            pixels[y * 320 + x] = c

    for _ in range(12):
        x0, y0, x1, y1, c = r.below(300), r.below(180), r.below(320), r.below(200), r.below(256)
        for y in range(min(y0, y1), max(y0, y1)):
            for x in range(min(x0, x1), max(x0, x1)):
                put(x, y, c)
    for _ in range(10):
        cx, cy, radius, c = r.below(320), r.below(200), 5 + r.below(45), r.below(256)
        for y in range(-radius, radius + 1):
            for x in range(-radius, radius + 1):
                if x * x + y * y <= radius * radius:
                    put(cx + x, cy + y, c)
    for _ in range(40):
        x0, y0, x1, y1, c = r.below(320), r.below(200), r.below(320), r.below(200), r.below(256)
        n = max(abs(x1 - x0), abs(y1 - y0)) + 1
        for i in range(n + 1):
            put(x0 + (x1 - x0) * i // n, y0 + (y1 - y0) * i // n, c)
    return bytes(pixels) + palette


def run(argv):
    """Wall time of one whole process, output thrown away."""
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    if status != 0:
        sys.exit("failed: " + " ".join(argv))
    return elapsed / 1e6


def chunks(path):
    """The PNG's size, and how many of its bytes are the palette and the pixel data."""
    with open(path, "rb") as f:
        data = f.read()
    at, plte, idat = 8, 0, 0
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"PLTE":
            plte += length
        elif kind == b"IDAT":
            idat += length
        at += 12 + length
    return len(data), plte, idat


with tempfile.TemporaryDirectory() as tmp:
    os.chdir(tmp)
    shutil.copyfile(splash, "splash.raw")
    with open("splash.raw", "rb") as f:
        splash_palette = f.read()[64000:]
    with open("noise.raw", "wb") as f:
        f.write(noise_picture())
    with open("drawing.raw", "wb") as f:
        f.write(drawing_picture(splash_palette))
    for name in PICTURES:
        run([ours, name + ".raw", name + ".pcx"])
    run([ours, "splash.raw", "in.png"])
    commands = {}
    for name in PICTURES:
        commands["ours %s pcx->png" % name] = [ours, name + ".pcx", name + ".png"]
        commands["magick %s pcx->png" % name] = [magick, name + ".pcx", name + ".magick.png"]
    commands.update({
        "ours png->pcx": [ours, "in.png", "out.pcx"],
        "magick png->pcx": [magick, "in.png", "magick.pcx"],
        "ours --help": [ours, "--help"],
        "true": ["/bin/true"],
    })
    for argv in commands.values():   # warm the caches once
        run(argv)
    times = {name: [] for name in commands}
    for _ in range(rounds):
        for name, argv in commands.items():
            times[name].append(run(argv))
    sizes = {name: (chunks(name + ".png"), chunks(name + ".magick.png")) for name in PICTURES}


def summary(name):
    t = sorted(times[name])
    q = statistics.quantiles(t, n=4)
    return statistics.median(t), "%.2f ms [%.2f..%.2f]" % (statistics.median(t), q[0], q[2])


with open(ours, "rb") as f:
    linked = "the shared libraries" if b"ld-linux" in f.read(8192) else "statically"
print("kurel-convert of %s (linked %s), whole processes, medians of %d alternating rounds" % (build, linked, rounds))
figures = [("PCX to PNG, %s, kurel-convert / convert" % name, "ours %s pcx->png" % name,
            "magick %s pcx->png" % name, "at most 0.12") for name in PICTURES]
figures += [("PNG to PCX, kurel-convert / convert", "ours png->pcx", "magick png->pcx", "at most 0.1"),
            ("--help, kurel-convert / /bin/true", "ours --help", "true", "at most 1.5")]
for label, a, b, goal in figures:
    ma, sa = summary(a)
    mb, sb = summary(b)
    print("%-46s %6.3f   goal %-12s  (%s / %s)" % (label, ma / mb, goal, sa, sb))
print("PNG sizes in bytes, kurel-convert's beside convert's (file: palette + pixel data):")
for name in PICTURES:
    (fo, po, io), (fm, pm, im) = sizes[name]
    print("  %-8s %6d (%4d + %5d)   convert %6d (%4d + %5d)   file %.3f, pixel data %.3f" %
          (name, fo, po, io, fm, pm, im, fo / fm, io / im))
print("  (both keep only the colours a picture shows; kurel-convert --whole-palette keeps all 256)")
PY
