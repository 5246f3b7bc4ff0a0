"""Helpers of the file scenario tests (tests/scenarios/test_files_*.py).

    import file_scenarios as fs

    fs.expect_box(result, "notice.raw", "done", pointer=(150, 170))
        The shot (a `shot NAME.raw` of the run) shows the notice "done", with
        the pointer at screen column 150, row 170: kurel-render-box draws that
        notice with the program's own code over the shot itself, and the two
        must be equal byte for byte (a box covers whatever lies under it),
        but for the cursor's cell, which must lie outside the box.
        kind="question" for the two-button boxes.

    fs.raw_file(pixels, palette), fs.kr3_file(...), fs.k38_file(...),
    fs.pcx_file(...)
        The exact bytes each writer writes for a 64000-byte picture and a
        768-byte palette of 6-bit components.

    fs.pointer_at(x, y) -> "mouse X Y\\n"; fs.click(x, y) -> a press held
    over two frames and released.

    fs.READY: start-up done, the frame loop running. fs.DRAW: two strokes
    of colour 15. fs.notice(shot, answer="enter"): lets a notice or question
    come up, shoots it with the pointer at fs.REST (outside every box) and
    answers it.

Positions of the pickers at their start place (x1 65, y1 30): SAVE_OK,
SAVE_FORMAT_BUTTON, SAVE_FORMAT_FIELD, drop_row(i) (1..5: K38, KR3, PCX, RAW,
BIT), list_row(i) (1..13).
"""

import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scenarios"))
import kurel_scenario as ks  # noqa: E402

RENDER = os.path.join(os.environ.get("KUREL_BUILD_DIR", os.path.join(ks._SOURCE_DIR, "build")), "tests",
                      "kurel-render-box")

READY = ks.EDIT + "wait 140\n"
REST = (20, 120)

DRAW = """
mouse 40 40
press left
wait 2
mouse 120 90
wait 2
mouse 200 30
wait 2
release
wait 3
"""

SAVE_OK = (120, 185)
SAVE_FORMAT_BUTTON = (255, 151)
SAVE_FORMAT_FIELD = (150, 151)
FORMATS = ["K38", "KR3", "PCX", "RAW", "BIT"]


def drop_row(i):
    return (150, 162 + 6 * (i - 1))


def list_row(i):
    return (150, 63 + 6 * (i - 1))


def pointer_at(x, y):
    return "mouse %d %d\n" % (x, y)


def click(x, y, frames=2):
    return pointer_at(x, y) + "press left\nwait %d\nrelease\nwait 2\n" % frames


def notice(shot, answer="enter"):
    return pointer_at(*REST) + "wait 25\nshot %s\nkey %s\nwait 4\n" % (shot, answer)


def shows_box(result, shot_name, text, pointer, kind="message"):
    shot = result.path(shot_name)
    if not os.path.exists(shot):
        raise ks.ScenarioFailure("no shot " + shot_name + "\n" + repr(result))
    expected = shot[:-len(".raw")] + ".expected.raw"
    done = subprocess.run([RENDER, shot, kind, text, expected, str(pointer[0]), str(pointer[1])],
                          capture_output=True)
    if done.returncode != 0:
        raise ks.ScenarioFailure("kurel-render-box failed: " + done.stderr.decode("latin-1"))
    with open(expected, "rb") as f:
        drawn = f.read()
    os.remove(expected)
    return _without_cursor(drawn, pointer) == _without_cursor(result.read(shot_name), pointer)


def _without_cursor(shot, pointer):
    """The shot with the 5x6 cell of the cursor blanked: drawn over itself
    an XORed cursor would cancel out, so that cell is not compared."""
    pixels = bytearray(shot)
    x0, y0 = pointer
    for y in range(y0, min(y0 + 6, 200)):
        for x in range(x0, min(x0 + 5, 320)):
            pixels[x + 320 * y] = 0
    return bytes(pixels)


def expect_box(result, shot_name, text, pointer, kind="message"):
    ks.expect(shows_box(result, shot_name, text, pointer, kind),
              "%s shows the %s \"%s\"" % (shot_name, kind, text), result)


def le16(*values):
    return b"".join(struct.pack("<H", v) for v in values)


def raw_file(pixels, palette):
    return bytes(pixels) + bytes(palette)


def kr3_file(pixels, palette):
    return b"KRL3_NON" + le16(64006, 0, 0, 319, 199, 319, 199) + bytes(pixels) + le16(0) + bytes(palette)


def _run_length(n):
    return bytes([n]) if n < 255 else b"\xff" + le16(n)


def k38_file(pixels, palette):
    out = bytearray(b"K38.99a\x01" + le16(320, 200) + bytes(palette) + le16(0))
    positions = [[] for _ in range(256)]
    for p, v in enumerate(pixels):
        positions[v].append(p)
    for index in range(256):
        found = positions[index]
        if not found:
            out += bytes([index]) + le16(0)
            continue
        data = bytearray(le16(found[0]))
        run = 1
        for before, after in zip(found, found[1:]):
            if after == before + 1:
                run += 1
            else:
                data += _run_length(run) + _run_length(after - before - 1)
                run = 1
        data += _run_length(run)
        if found[-1] < 63999:
            data += _run_length(63999 - found[-1])
        out += bytes([index]) + le16(len(data)) + data
    return bytes(out)


def pcx_file(pixels, palette):
    header = bytes([10, 5, 1, 8]) + le16(0, 0, 319, 199, 320, 200) + bytes(48) + bytes([0, 1]) + le16(320, 1)
    out = bytearray(header + bytes(128 - len(header)))
    for y in range(200):
        row = pixels[320 * y:320 * y + 320]
        x = 0
        while x < 320:
            c = row[x]
            count = 1
            while x + count < 320 and count < 63 and row[x + count] == c:
                count += 1
            out += bytes([0xC0 + count, c]) if count > 1 or c >= 0xC0 else bytes([c])
            x += count
    out += b"\x0c" + bytes(4 * v for v in palette)
    return bytes(out)


ENCODERS = {"K38": k38_file, "KR3": kr3_file, "PCX": pcx_file, "RAW": raw_file}
