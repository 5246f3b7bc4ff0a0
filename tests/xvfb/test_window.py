#!/usr/bin/env python3
"""The window program for real: kurel under Xvfb, driven by xdotool.

Starts its own X server (with a small window manager when one is
installed), runs kurel in a folder holding the data file, waits for the
welcome box and checks a screenshot of it (the light-gray body and the black
text where they belong, scaled to the window), toggles fullscreen with
Alt+Enter and back (the box must stay: the key is not the program's),
dismisses the box and the notice with Enter, checks that the cursor dot lies
where the pointer is, closes the window (the program asks; Esc cancels),
presses Esc, confirms with Enter, and checks the exit code and the start-up
report.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

SKIP = 77
PROGRAM = os.environ["KUREL_WINDOW_PROGRAM"]
DATA_FILE = os.environ["KUREL_DATA_FILE"]
OUTPUT_DIR = os.environ.get("KUREL_XVFB_OUTPUT", tempfile.gettempdir())

# Every box of the start (welcome, notice, question) is 200x50 at (60, 55),
# its text on row 65, its buttons on rows 88..98 (screen pixels).
SCREEN = (1280, 1024)
BOX = (60, 55, 260, 105)
TEXT_ROWS = range(65, 70)
# Parts of the body that nothing is drawn on: above the text, and beside the
# buttons below it.
PLAIN_BODY = [(x, y) for y in range(58, 63) for x in range(64, 257)] + \
             [(x, y) for y in range(72, 86) for x in range(64, 257)]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_xvfb():
    """An X server on a free display; returns it and the display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 0.5)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        fail("Xvfb did not start")
    return server, ":" + number.decode().strip()


def xdotool(env, *args, timeout=20):
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                            timeout=timeout)
    if result.returncode != 0:
        fail("xdotool " + " ".join(args) + ": " + result.stderr.strip())
    return result.stdout


def window_geometry(env, window):
    """Where the window's inside lies on the screen, and its size. (xwininfo,
    since xdotool misplaces windows that a window manager has framed.)"""
    result = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True,
                            timeout=20)
    if result.returncode != 0:
        fail("xwininfo: " + result.stderr.strip())
    values = {}
    for line in result.stdout.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                          "Width", "Height"))


def screenshot(env, path):
    subprocess.run(["import", "-window", "root", path], env=env, check=True, timeout=20,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return Image.open(path).convert("RGB")


def screen_sampler(image, geometry):
    """Colour of screen pixel (x, y) of the 320x200 picture, taken at the
    centre of its scaled block in the 4:3 letterboxed window."""
    left, top, width, height = geometry
    scale = min(width / 320, height / 240)
    shown_w, shown_h = 320 * scale, 240 * scale
    origin_x = left + (width - shown_w) / 2
    origin_y = top + (height - shown_h) / 2

    def sample(x, y):
        return image.getpixel((int(origin_x + (x + 0.5) * shown_w / 320),
                               int(origin_y + (y + 0.5) * shown_h / 200)))
    return sample


def is_light_gray(colour):
    r, g, b = colour
    return max(r, g, b) - min(r, g, b) <= 8 and 130 <= r <= 210


def is_black(colour):
    return max(colour) < 40


def box_text(sample):
    """The black pixels of the box's text line when a box shows in full
    colour, else None."""
    body = {sample(x, y) for x, y in PLAIN_BODY}
    if len(body) != 1 or not is_light_gray(next(iter(body))):
        return None
    text = frozenset((x, y) for y in TEXT_ROWS for x in range(BOX[0] + 4, BOX[2] - 3)
                     if is_black(sample(x, y)))
    # The 5x5 font lights at least a few pixels of every character.
    return text if len(text) >= 40 else None


def window_sampler(env, window, path):
    """A screenshot, sampled where the window lies now (a window manager may
    move it at any time)."""
    geometry = window_geometry(env, window)
    return screen_sampler(screenshot(env, path), geometry)


def wait_for_box(env, window, path, unlike=None, timeout=30):
    """Waits until a box shows whose text differs from unlike; returns its text."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        text = box_text(window_sampler(env, window, path))
        if text is not None and text != unlike:
            return text
        time.sleep(0.2)
    fail("no box appeared (last screenshot: " + path + ")")


def wait_for_no_box(env, window, path, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if box_text(window_sampler(env, window, path)) is None:
            return
        time.sleep(0.2)
    fail("the box did not close (last screenshot: " + path + ")")


def check_close_asks(env, window, notice, path):
    """Closing the window through the window manager (Alt+F4) is Esc to the
    program: it asks whether to quit; Esc there cancels and it goes on."""
    xdotool(env, "key", "alt+F4")
    question = wait_for_box(env, window, path, unlike=notice)
    xdotool(env, "key", "Escape")
    wait_for_no_box(env, window, path)
    return question


def check_pointer(env, window, path):
    """In the frame loop, over the empty black canvas, the cursor is one dot
    at the pointer: window (300, 150) is logical (100, 41.67) of the 320x240
    picture, the driver's (200, 41), screen pixel (100, 41)."""
    xdotool(env, "mousemove", "--window", window, "300", "150")
    deadline = time.monotonic() + 10
    lit = None
    while time.monotonic() < deadline:
        time.sleep(0.3)
        sample = window_sampler(env, window, path)
        lit = [(x, y) for y in range(0, 131) for x in range(320) if not is_black(sample(x, y))]
        if lit == [(100, 41)]:
            return
    fail("cursor pixels over the canvas: %s (expected only (100, 41))" % lit[:10])


def start_window_manager(env, folder):
    """A small window manager, so that fullscreen works as on a desktop;
    None when none is installed."""
    if shutil.which("openbox") is None:
        return None
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(env, HOME=folder),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return manager


def check_fullscreen_toggle(env, window, welcome, path):
    """Alt+Enter fills the screen (letterboxed: it is 5:4) and, pressed again, gives the
    window back; the key never reaches the program, whose welcome box (which
    Enter would close) stays."""
    for size in (SCREEN, (960, 720)):
        xdotool(env, "key", "alt+Return")
        deadline = time.monotonic() + 10
        geometry = window_geometry(env, window)
        while geometry[2:] != size:
            if time.monotonic() > deadline:
                fail("Alt+Enter gave a %dx%d window, not %dx%d" % (geometry[2:] + size))
            time.sleep(0.1)
            geometry = window_geometry(env, window)
        time.sleep(1)   # long enough for a fade and the next box, had Enter got through
        if wait_for_box(env, window, path) != welcome:
            fail("the welcome box closed on Alt+Enter (screenshot: " + path + ")")


def main():
    for tool in ("Xvfb", "xdotool", "xwininfo", "import"):
        if shutil.which(tool) is None:
            print("SKIP: " + tool + " is not installed")
            return SKIP
    server, display = start_xvfb()
    folder = tempfile.mkdtemp(prefix="kurel-xvfb-")
    program = None
    manager = None
    try:
        shutil.copy(DATA_FILE, os.path.join(folder, "kurel380.dat"))
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11",
                   SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0",
                   SDL_AUDIODRIVER="dummy")
        manager = start_window_manager(env, folder)
        program = subprocess.Popen([PROGRAM], cwd=folder, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        window = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "Kurel",
                         timeout=30).split()[0]
        xdotool(env, "windowfocus", "--sync", window)
        # The pointer in the screen's corner: over the top rows of the
        # picture, where the welcome box draws no cursor, in any window size.
        xdotool(env, "mousemove", "0", "0")
        geometry = window_geometry(env, window)
        if geometry[2:] != (960, 720):
            fail("window is %dx%d, not 960x720" % geometry[2:])

        shot = os.path.join(OUTPUT_DIR, "kurel_welcome.png")
        welcome = wait_for_box(env, window, shot)
        # The text starts at x 160 - 3 * 22 = 94: nothing black left of it.
        if min(x for x, _ in welcome) != 94:
            fail("welcome text starts at x %d" % min(x for x, _ in welcome))
        scratch = os.path.join(OUTPUT_DIR, "kurel_last.png")
        if manager is not None:
            check_fullscreen_toggle(env, window, welcome, scratch)
        else:
            print("note: no window manager installed, Alt+Enter and closing not checked")
        xdotool(env, "key", "Return")
        notice = wait_for_box(env, window, scratch, unlike=welcome)
        xdotool(env, "key", "Return")
        check_pointer(env, window, scratch)
        question = None
        if manager is not None:
            question = check_close_asks(env, window, notice, scratch)
        xdotool(env, "key", "Escape")
        asked = wait_for_box(env, window, scratch, unlike=notice)
        if question is not None and asked != question:
            fail("Esc and closing the window asked different questions")
        xdotool(env, "key", "Return")

        try:
            out, err = program.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            fail("kurel did not end after the quit was confirmed")
        if program.returncode != 0:
            fail("exit code %d, stderr: %s" % (program.returncode, err))
        lines = out.splitlines()
        if len(lines) != 6 or not lines[0].startswith("Kurel v3.80") or lines[1] != "" \
                or lines[2] != "mouse    : detected." \
                or not lines[5].startswith("memory   : 312KB allocated at 0x"):
            fail("unexpected report:\n" + out)
        print("ok: welcome box shown, fullscreen toggled, pointer mapped, close asked, quit confirmed, exit code 0; screenshot " + shot)
        return 0
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        if manager is not None:
            manager.terminate()
            manager.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
