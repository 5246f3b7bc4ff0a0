"""Runs kurel-headless scripts for scenario tests.

Every scenario test imports this module (it lies beside them, so a plain
`import kurel_scenario` works when the test is run as a script):

    import kurel_scenario as ks

    result = ks.run(ks.EDIT + "wait 5\\ndump canvas c.raw\\n" + ks.QUIT,
                    options=["--seed", "3"], files={"pic.raw": pixels})
    ks.expect(result.code == 0, "confirmed quit ends with 0", result)
    canvas, palette = result.dump("c.raw")        # 64000 bytes, 768 bytes
    pixel = ks.pixel(canvas, 10, 20)

run(script, options=(), files=None, data_file=True, timeout=120, links=None) -> Result
    Makes a fresh scratch directory, copies the built kurel380.dat into it
    (data_file=False leaves it out; data_file=b"..." writes those bytes
    instead), writes `files` into it (name -> bytes or str; names may hold
    "sub/dirs"), makes the symbolic links `links` (name -> what it points
    to, as given), and runs kurel-headless there with `options` and the
    script. The script (a str, dedented, or a list of lines) is kept outside
    the scratch directory so it never shows in the program's file lists.
    The scratch directory is removed when the test process ends, unless the
    environment sets KUREL_KEEP_SCENARIOS=1.

Result: code, stdout, stderr (text), directory (the scratch directory) and
    path(name), exists(name), read(name) -> bytes, names() -> sorted list of
    the files there (subdirectories as "sub/name"),
    dump(name) -> (pixels, palette) of a `dump PAGE FILE` file,
    raw_shot(name) -> (pixels, dac) of a `shot FILE.raw` file,
    png_shot(name) -> (width, height, rgb bytes) of a `shot FILE.png` file,
    report_lines() -> the start-up report, stdout split into lines.

Script building blocks (each ends with a line end):
    EDIT   dismisses the welcome box and the "press f1 to view help." notice
           with Enter, put into the key buffer before the program starts, so
           the frame loop begins at once after them.
    READY  EDIT and a wait until the frame loop runs (about 130 frames).
    STROKE a left-button free-hand stroke from (50, 50) to (80, 60).
    QUIT   Esc and Enter: asks "sure to quit:" and confirms it; the program
           fades out and exits with 0.

Helpers: pixel(page, x, y), widened(v) (a 6-bit DAC value as 8 bits, as the
window and PNG shots show it), rgb_of(pixels, dac) (the RGB bytes a PNG shot
of them holds), expect(condition, what, result=None) (fails the test with
the run's output when condition is false), main(globals()) (runs every
function named test_* of the calling module in order, prints each name and
exits 1 when any failed).

Environment (ctest sets it): KUREL_HEADLESS (the runner), KUREL_DATA_FILE
(the built kurel380.dat); without them the paths are looked up under
KUREL_BUILD_DIR, by default build/ beside tests/.
"""

import atexit
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import textwrap
import traceback
import zlib

PAGE_BYTES = 64000
PALETTE_BYTES = 768

EDIT = "key enter\nkey enter\n"
QUIT = "key esc\nkey enter\n"
# EDIT, then the frames that start-up, the welcome box's fade and the notice
# take, so the commands after it reach the frame loop itself.
READY = EDIT + "wait 140\n"
# A free-hand stroke with the left button from (50, 50) to (80, 60).
STROKE = """
mouse 50 50
press left
wait 2
mouse 80 60
wait 2
release
wait 2
"""

_SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_BUILD_DIR = os.environ.get("KUREL_BUILD_DIR", os.path.join(_SOURCE_DIR, "build"))
HEADLESS = os.environ.get("KUREL_HEADLESS", os.path.join(_BUILD_DIR, "src", "kurel-headless"))
DATA_FILE = os.environ.get("KUREL_DATA_FILE", os.path.join(_BUILD_DIR, "data", "kurel380.dat"))

_scratch = []


def _remove_scratch():
    if os.environ.get("KUREL_KEEP_SCENARIOS") == "1":
        for d in _scratch:
            print("kept scenario directory", d)
        return
    for d in _scratch:
        shutil.rmtree(d, ignore_errors=True)


atexit.register(_remove_scratch)


class ScenarioFailure(AssertionError):
    pass


def script_text(script):
    if isinstance(script, (list, tuple)):
        return "".join(line + "\n" for line in script)
    return textwrap.dedent(script).lstrip("\n")


def pixel(page, x, y):
    return page[x + 320 * y]


def widened(v):
    return ((v & 63) << 2) | ((v & 63) >> 4)


def rgb_of(pixels, dac):
    lookup = [bytes(widened(c) for c in dac[3 * i:3 * i + 3]) for i in range(256)]
    return b"".join(lookup[p] for p in pixels)


def read_png(path):
    """(width, height, rgb bytes) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(path + ": not an 8-bit RGB PNG")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
                line[i] = (line[i] + predictor) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if bpp == 4:
        pixels = b"".join(pixels[i:i + 3] for i in range(0, len(pixels), 4))
    return width, height, pixels


class Result:
    def __init__(self, code, stdout, stderr, directory, script):
        self.code = code
        self.stdout = stdout
        self.stderr = stderr
        self.directory = directory
        self.script = script

    def __repr__(self):
        return ("exit code %s\n--- script\n%s--- stdout\n%s--- stderr\n%s--- directory %s"
                % (self.code, self.script, self.stdout, self.stderr, self.directory))

    def path(self, name):
        return os.path.join(self.directory, name)

    def exists(self, name):
        return os.path.exists(self.path(name))

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def names(self):
        found = []
        for root, _, files in os.walk(self.directory):
            for name in files:
                found.append(os.path.relpath(os.path.join(root, name), self.directory))
        return sorted(found)

    def _page_and_palette(self, name):
        data = self.read(name)
        if len(data) != PAGE_BYTES + PALETTE_BYTES:
            raise ScenarioFailure("%s holds %d bytes, not %d" % (name, len(data), PAGE_BYTES + PALETTE_BYTES))
        return data[:PAGE_BYTES], data[PAGE_BYTES:]

    def dump(self, name):
        return self._page_and_palette(name)

    def raw_shot(self, name):
        return self._page_and_palette(name)

    def png_shot(self, name):
        return read_png(self.path(name))

    def report_lines(self):
        return self.stdout.split("\n")[:-1] if self.stdout.endswith("\n") else self.stdout.split("\n")


# The library that writes the runner's peak memory when it ends; none under
# the sanitizers.
PEAK_MEMORY = os.environ.get("KUREL_PEAK_MEMORY",
                             os.path.join(_BUILD_DIR, "tests", "libkurel_peak_memory.so"))


def _run_measured(command, directory, timeout):
    """Runs command; its exit code, output, error output and peak resident
    memory in KiB (VmHWM from /proc as the runner ends), or None where it
    cannot be measured."""
    if not PEAK_MEMORY or not os.path.exists(PEAK_MEMORY):
        done = subprocess.run(command, cwd=directory, capture_output=True, timeout=timeout)
        return done.returncode, done.stdout, done.stderr, None
    peak_file = os.path.join(os.path.dirname(directory), "peak-memory.txt")
    env = dict(os.environ, LD_PRELOAD=PEAK_MEMORY, KUREL_PEAK_MEMORY_FILE=peak_file)
    done = subprocess.run(command, cwd=directory, capture_output=True, timeout=timeout, env=env)
    with open(peak_file) as f:
        peak = int(f.read().split()[1])
    return done.returncode, done.stdout, done.stderr, peak


def run(script, options=(), files=None, data_file=True, timeout=120, links=None, writers=None, measure=False):
    """writers: name -> a function that writes the file at the path it is
    given (for files too large to hold); measure: the result's peak_kib is
    the runner's peak resident memory in KiB, None where it cannot be
    measured (under the sanitizers)."""
    root = tempfile.mkdtemp(prefix="kurel-scenario-")
    _scratch.append(root)
    directory = os.path.join(root, "run")
    os.mkdir(directory)
    if data_file is True:
        shutil.copyfile(DATA_FILE, os.path.join(directory, "kurel380.dat"))
    elif data_file:
        with open(os.path.join(directory, "kurel380.dat"), "wb") as f:
            f.write(data_file)
    for name, content in (files or {}).items():
        target = os.path.join(directory, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(content.encode() if isinstance(content, str) else content)
    for name, points_to in (links or {}).items():
        os.symlink(points_to, os.path.join(directory, name))
    for name, write in (writers or {}).items():
        write(os.path.join(directory, name))
    text = script_text(script)
    script_path = os.path.join(root, "script.txt")
    with open(script_path, "w") as f:
        f.write(text)
    if measure:
        code, out, err, peak = _run_measured([HEADLESS, *options, script_path], directory, timeout)
        result = Result(code, out.decode("latin-1"), err.decode("latin-1"), directory, text)
        result.peak_kib = peak
        return result
    done = subprocess.run([HEADLESS, *options, script_path], cwd=directory, capture_output=True,
                          timeout=timeout)
    return Result(done.returncode, done.stdout.decode("latin-1"), done.stderr.decode("latin-1"), directory, text)


def expect(condition, what, result=None):
    if not condition:
        raise ScenarioFailure(what + ("\n" + repr(result) if result is not None else ""))


def converted(name, data, out_name, convert=None):
    """What kurel-convert (of the build, or convert) writes as out_name for a file
    name holding data; a failure to convert is a failed expectation."""
    convert = convert or os.path.join(_BUILD_DIR, "src", "kurel-convert")
    with tempfile.TemporaryDirectory() as folder:
        source, target = os.path.join(folder, name), os.path.join(folder, out_name)
        with open(source, "wb") as f:
            f.write(data)
        done = subprocess.run([convert, source, target], capture_output=True)
        expect(done.returncode == 0, "kurel-convert %s %s: %s" % (name, out_name, done.stderr.decode()))
        with open(target, "rb") as f:
            return f.read()


def main(module_globals):
    tests = [(name, f) for name, f in module_globals.items() if name.startswith("test_") and callable(f)]
    failed = 0
    for name, f in tests:
        try:
            f()
            print("ok     " + name)
        except Exception:
            failed += 1
            print("FAILED " + name)
            traceback.print_exc()
    print("%d of %d passed" % (len(tests) - failed, len(tests)))
    sys.exit(1 if failed else 0)
