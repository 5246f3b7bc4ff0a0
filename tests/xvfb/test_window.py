#!/usr/bin/env python3
"""The window program for real: kurel under Xvfb, driven by xdotool.

First, without any display, kurel must say so and end with 1 at once (and
--version must still answer); with DISPLAY naming a display where no X
server answers, the line names it. On a small screen (1280x720, with a window
manager) the window and its frame fit the screen, 4:3 and as large as
fits; --window keeps its size there. Then it starts its own X server (with a small
window manager when one is installed), checks that a kurel without its data
file names the folders it searched, and runs kurel in a folder holding the
data file, with the renderer kurel chooses itself (the software one: Xvfb has
no GPU). It waits for the welcome box and checks a screenshot of it (the
light-gray body and the black text where they belong, scaled to the window),
toggles fullscreen with Alt+Enter and back (the box must stay: the key is not
the program's), dismisses the box and the notice with Enter, and checks that
the cursor dot lies where the pointer is.

Closing the window (Alt+F4 through the window manager) must lead to the quit
question from the main loop, a help page, the save picker (nothing saved),
the text tool (the text stays, as Esc leaves it) and the maximizer; Esc
cancels each time. The window cannot be made smaller than 320x240. A picture
of one-pixel stripes is opened and shown without the panel: at 960x720 every
row of it is drawn equally tall, fullscreen at 1600x1200 every pixel is
exactly a 5x6 block (both screenshots are kept). A close and a second close
end the program with 0 and the start-up report.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

import xvfb_server

SKIP = 77
PROGRAM = os.environ["KUREL_WINDOW_PROGRAM"]
DATA_FILE = os.environ["KUREL_DATA_FILE"]
OUTPUT_DIR = os.environ.get("KUREL_XVFB_OUTPUT", tempfile.gettempdir())

# 4:3, so that fullscreen shows the picture at exactly 5x6 screen pixels a
# picture pixel.
SCREEN = (1600, 1200)
# Every box of the start (welcome, notice, question) is 200x50 at (60, 55),
# its text on row 65, its buttons on rows 88..98 (screen pixels).
BOX = (60, 55, 260, 105)
TEXT_ROWS = range(65, 70)
# Parts of the body that nothing is drawn on: above the text, and beside the
# buttons below it.
PLAIN_BODY = [(x, y) for y in range(58, 63) for x in range(64, 257)] + \
             [(x, y) for y in range(72, 86) for x in range(64, 257)]
# The tool buttons: tool n is centred on (13 + 14 (n - 1), 144).
TEXT_TOOL = (13 + 14 * 5, 144)
MAXIMIZER = (13 + 14 * 12, 144)
# The stripes picture: index (x mod 2) + 2 (y mod 2), four plain colours.
STRIPE_COLOURS = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_xvfb():
    """An X server on a free display; returns it and the display name."""
    server, display = xvfb_server.start_xvfb(SCREEN)
    if server is None:
        fail(display)
    return server, display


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
    colour (light gray in the start palette, whatever ui_light_gray is in
    another), else None."""
    body = {sample(x, y) for x, y in PLAIN_BODY}
    if len(body) != 1 or is_black(next(iter(body))):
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


def wait_until(env, window, path, shows, what, timeout=30):
    """Waits until shows(sample) holds for a screenshot; returns its value."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = shows(window_sampler(env, window, path))
        if value:
            return value
        time.sleep(0.2)
    fail(what + " (last screenshot: " + path + ")")


def wait_for_box(env, window, path, unlike=None, timeout=30):
    """Waits until a box shows whose text differs from unlike; returns its text."""
    def shows(sample):
        text = box_text(sample)
        return text if text is not None and text != unlike else None
    return wait_until(env, window, path, shows, "no box appeared", timeout)


def wait_for_no_box(env, window, path, timeout=30):
    wait_until(env, window, path, lambda sample: box_text(sample) is None, "the box did not close", timeout)


def click_at(env, window, x, y):
    """A left click on screen pixel (x, y) of the picture in the 960x720 window."""
    xdotool(env, "mousemove", "--window", window, str(x * 3 + 1), str(int((y + 0.5) * 3.6)))
    xdotool(env, "click", "1")


def rest_pointer(env, window):
    """The pointer in the window's corner: over the top rows of the picture,
    away from every box."""
    xdotool(env, "mousemove", "--window", window, "0", "0")


def check_close_asks(env, window, notice, path):
    """Closing the window through the window manager (Alt+F4) asks whether to
    quit; Esc there cancels and the program goes on. Returns the question."""
    xdotool(env, "key", "alt+F4")
    question = wait_for_box(env, window, path, unlike=notice)
    xdotool(env, "key", "Escape")
    wait_for_no_box(env, window, path)
    return question


def close_leads_to_question(env, window, question, path, what):
    """Closes the window from the modal state now shown; the quit question
    must follow, and Esc cancels it."""
    xdotool(env, "key", "alt+F4")
    if wait_for_box(env, window, path) != question:
        fail("closing the window in %s did not ask the quit question (screenshot: %s)" % (what, path))
    xdotool(env, "key", "Escape")
    wait_for_no_box(env, window, path)


def check_closing_modal_states(env, window, question, folder, path):
    """The help pages, the save picker, the text tool and the maximizer each
    leave by their own way when the window is closed, then the program asks."""
    xdotool(env, "key", "F1")
    wait_until(env, window, path, lambda s: s(0, 50)[2] > 100 > s(0, 50)[0] and s(0, 5)[0] > 150 > s(0, 5)[2],
               "F1 showed no help page")
    close_leads_to_question(env, window, question, path, "a help page")

    xdotool(env, "key", "F2")
    wait_until(env, window, path, lambda s: is_light_gray(s(66, 100)) and s(100, 35)[2] > 200,
               "F2 showed no picker")
    close_leads_to_question(env, window, question, path, "the save picker")
    if sorted(os.listdir(folder)) != ["kurel380.dat"]:
        fail("closing the save picker saved: %s" % os.listdir(folder))

    click_at(env, window, *TEXT_TOOL)
    click_at(env, window, 100, 40)
    rest_pointer(env, window)
    xdotool(env, "type", "ab")

    def text_shown(sample):
        # "AB" at (100, 40): both letters lit, the pointer's cursor far away.
        return all(any(not is_black(sample(x, y)) for y in range(40, 45) for x in range(left, left + 5))
                   for left in (100, 106))
    wait_until(env, window, path, text_shown, "the text tool showed no text")
    close_leads_to_question(env, window, question, path, "the text tool")
    if not text_shown(window_sampler(env, window, path)):
        fail("closing the window in the text tool lost the text (screenshot: %s)" % path)

    click_at(env, window, *MAXIMIZER)
    click_at(env, window, 200, 60)
    rest_pointer(env, window)
    wait_until(env, window, path, lambda s: is_light_gray(s(52, 60)) and is_light_gray(s(60, 15)),
               "the maximizer showed no box")
    close_leads_to_question(env, window, question, path, "the maximizer")
    if is_light_gray(window_sampler(env, window, path)(52, 60)):
        fail("the maximizer's box stayed after the close was cancelled (screenshot: %s)" % path)


def check_minimum_size(env, window):
    """The window manager cannot make the window smaller than 320x240."""
    xdotool(env, "windowsize", window, "100", "100")
    time.sleep(0.5)
    width, height = window_geometry(env, window)[2:]
    if width < 320 or height < 240:
        fail("the window was made %dx%d, below 320x240" % (width, height))
    xdotool(env, "windowsize", window, "960", "720")
    deadline = time.monotonic() + 10
    while window_geometry(env, window)[2:] != (960, 720):
        if time.monotonic() > deadline:
            fail("the window did not go back to 960x720")
        time.sleep(0.1)


def stripes_raw():
    """A RAW picture of one-pixel stripes in both directions, and its palette."""
    pixels = bytes((x % 2) + 2 * (y % 2) for y in range(200) for x in range(320))
    palette = b"".join(bytes(c // 4 for c in colour) for colour in STRIPE_COLOURS) + bytes(768 - 12)
    return pixels + palette


def stripe_colour(x, y):
    return STRIPE_COLOURS[(x % 2) + 2 * (y % 2)]


def near_cursor(x, y):
    """Picture pixels the cursor may cover: it rests in the bottom-right corner."""
    return x >= 300 and y >= 180


def check_even_rows(image, geometry, path):
    """At 960x720 a picture row is 3.6 screen rows: each green row of column
    100 must carry the same amount of green, whatever its place."""
    left, top, width, height = geometry
    column = left + 100 * width // 320 + width // 640
    heights = []
    for row in range(1, 180, 2):
        # The screen rows whose centres lie nearer this green row than the next.
        first = int((row - 0.5) * height / 200 + 0.5)
        last = int((row + 1.5) * height / 200 + 0.5)
        heights.append(sum(image.getpixel((column, top + y))[1] for y in range(first, last)) / 255)
    if max(heights) - min(heights) > 0.4 or max(heights) > 2 * min(heights):
        fail("rows of one pixel drawn from %.2f to %.2f screen rows tall (screenshot: %s)"
             % (min(heights), max(heights), path))
    return min(heights), max(heights)


def check_exact_blocks(image, path):
    """Fullscreen at 1600x1200: every picture pixel exactly a 5x6 block."""
    if image.size != SCREEN:
        fail("screenshot of %dx%d" % image.size)
    data = image.tobytes()
    for y in range(200):
        for x in range(320):
            if near_cursor(x, y):
                continue
            expected = bytes(stripe_colour(x, y)) * 5
            for dy in range(6):
                offset = ((6 * y + dy) * 1600 + 5 * x) * 3
                if data[offset:offset + 15] != expected:
                    fail("picture pixel (%d, %d) is not a plain 5x6 block (screenshot: %s)" % (x, y, path))


def check_sharp_scaling(env, window, path):
    """Opens the stripes, hides the panel and checks both sizes."""
    xdotool(env, "key", "F3")
    time.sleep(0.5)
    xdotool(env, "type", "rows.raw")
    xdotool(env, "key", "Return")
    wait_for_box(env, window, path)   # "RAW file [rows.raw] loaded"
    xdotool(env, "key", "Return")
    xdotool(env, "key", "Tab")
    xdotool(env, "mousemove", "--window", window, "959", "719")
    shot_960 = os.path.join(OUTPUT_DIR, "kurel_sharp_960x720.png")

    def stripes_shown(sample):
        return all(sample(x, y) == stripe_colour(x, y) for x in (10, 11, 150, 151) for y in (10, 11, 150, 151))
    wait_until(env, window, shot_960, stripes_shown, "the stripes picture did not show")
    time.sleep(0.3)
    geometry = window_geometry(env, window)
    rows = check_even_rows(screenshot(env, shot_960), geometry, shot_960)

    xdotool(env, "key", "alt+Return")
    shot_1600 = os.path.join(OUTPUT_DIR, "kurel_sharp_1600x1200.png")
    deadline = time.monotonic() + 10
    while window_geometry(env, window)[2:] != SCREEN:
        if time.monotonic() > deadline:
            fail("Alt+Enter did not fill the screen")
        time.sleep(0.1)
    xdotool(env, "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))
    time.sleep(0.5)
    check_exact_blocks(screenshot(env, shot_1600), shot_1600)
    xdotool(env, "key", "alt+Return")
    while window_geometry(env, window)[2:] != (960, 720):
        if time.monotonic() > deadline:
            fail("Alt+Enter did not give the window back")
        time.sleep(0.1)
    xdotool(env, "key", "Tab")
    rest_pointer(env, window)
    return shot_960, shot_1600, rows


def start_window_manager(env, home):
    """A small window manager, so that fullscreen works as on a desktop;
    None when none is installed."""
    if shutil.which("openbox") is None:
        return None
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(env, HOME=home),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return manager


def check_fullscreen_toggle(env, window, welcome, path):
    """Alt+Enter fills the screen and, pressed again, gives the window back;
    the key never reaches the program, whose welcome box (which Enter would
    close) stays."""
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


def check_no_display():
    """Without a display: --version answers, and kurel itself says why it
    cannot start and ends with 1 at once."""
    unset = ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR")
    env = {k: v for k, v in os.environ.items() if k not in unset}
    version = subprocess.run([PROGRAM, "--version"], env=env, capture_output=True, text=True, timeout=20)
    if version.returncode != 0 or not version.stdout.startswith("kurel (Kurel v3.80 for Linux) "):
        fail("--version without a display: %d %r" % (version.returncode, version.stdout))
    started = time.monotonic()
    run = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=20)
    took = time.monotonic() - started
    lines = run.stderr.splitlines()
    if run.returncode != 1 or len(lines) != 1 or not lines[0].startswith("kurel: cannot open a window: ") or run.stdout:
        fail("without a display: exit code %d, stdout %r, stderr %r" % (run.returncode, run.stdout, run.stderr))
    if took > 1:
        fail("without a display kurel took %.1f s to end" % took)


def stop_all(programs, manager, server):
    """Ends the programs still running, then the window manager and the X server."""
    for program in programs:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
    if manager is not None:
        manager.terminate()
        manager.wait()
    server.terminate()
    server.wait()


def free_display():
    """A display number that no X server uses."""
    for number in range(99, 1000):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return ":%d" % number
    fail("no free display number")


def check_no_x_server():
    """DISPLAY names a display where no X server answers: the one line says so."""
    display = free_display()
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["DISPLAY"] = display
    started = time.monotonic()
    run = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=20)
    took = time.monotonic() - started
    if (run.returncode, run.stdout, run.stderr) != (1, "", "kurel: cannot open a window: no X server at %s\n" % display):
        fail("without an X server at %s: exit code %d, stdout %r, stderr %r"
             % (display, run.returncode, run.stdout, run.stderr))
    if took > 2:
        fail("without an X server kurel took %.1f s to end" % took)


def frame_extents(env, window):
    """The frame the window manager puts around the window: left, right, top, bottom."""
    result = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=env, capture_output=True,
                            text=True, timeout=20)
    if "=" not in result.stdout:
        return None
    return tuple(int(v) for v in result.stdout.split("=")[1].split(","))


def fitting_size(room_width, room_height):
    """960x720 where the room holds it, else the largest 4:3 size in it."""
    if room_width >= 960 and room_height >= 720:
        return 960, 720
    units = min(room_width // 4, room_height // 3)
    return units * 4, units * 3


def check_small_screen(folder, home):
    """On a 1280x720 screen the window and its frame fit; --window keeps its size."""
    screen = (1280, 720)
    server, display = xvfb_server.start_xvfb(screen)
    if server is None:
        fail(display)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    manager = start_window_manager(env, home)
    programs = []
    try:
        for options, wanted in (([], None), (["--window", "640x480"], (640, 480))):
            program = subprocess.Popen([PROGRAM, *options], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            programs.append(program)
            window = xdotool(env, "search", "--sync", "--onlyvisible", "--pid", str(program.pid), "--name", "Kurel",
                             timeout=30).split()[0]
            deadline = time.monotonic() + 10
            while True:
                left, top, width, height = window_geometry(env, window)
                frame = frame_extents(env, window) if manager is not None else (0, 0, 0, 0)
                expected = wanted
                if expected is None and frame is not None:
                    expected = fitting_size(screen[0] - frame[0] - frame[1], screen[1] - frame[2] - frame[3])
                if frame is not None and (width, height) == expected:
                    break
                if time.monotonic() > deadline:
                    fail("on a 1280x720 screen the window is %dx%d (frame %s), not %s"
                         % (width, height, frame, expected))
                time.sleep(0.1)
            time.sleep(1.2)   # nothing changes it afterwards
            left, top, width, height = window_geometry(env, window)
            if (width, height) != expected:
                fail("on a 1280x720 screen the window became %dx%d after the start" % (width, height))
            if wanted is None and (left - frame[0] < 0 or top - frame[2] < 0 or left + width + frame[1] > screen[0]
                                   or top + height + frame[3] > screen[1]):
                fail("on a 1280x720 screen the window (%d, %d) %dx%d in its frame %s leaves the screen"
                     % (left, top, width, height, frame))
            if wanted is None:
                fitted = "%dx%d in a frame of %s" % (expected + (frame,))
                shot = os.path.join(OUTPUT_DIR, "kurel_small_screen.png")
                wait_for_box(env, window, shot)
            program.kill()
            program.wait()
        return fitted
    finally:
        stop_all(programs, manager, server)


def check_missing_data_file(env, home):
    """A kurel that finds no kurel380.dat anywhere (a copy of it, away from
    the build tree) names the folders it searched on standard error."""
    bin_folder, work = os.path.join(home, "bin"), os.path.join(home, "empty")
    os.mkdir(bin_folder)
    os.mkdir(work)
    copy = shutil.copy(PROGRAM, bin_folder)
    program = subprocess.Popen([copy], cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    try:
        ready, _, _ = select.select([program.stderr], [], [], 30)
        line = program.stderr.readline() if ready else ""
    finally:
        program.kill()
        program.wait()
    expected = "kurel: kurel380.dat was not found or could not be read (looked in %s/, %s/" % (work, bin_folder)
    if not line.startswith(expected):
        fail("without the data file, standard error said %r" % line)


def uses_no_opengl(pid):
    """True when the process has loaded no OpenGL driver."""
    with open("/proc/%d/maps" % pid) as maps:
        text = maps.read()
    return "_dri.so" not in text and "libLLVM" not in text


def main():
    for tool in ("Xvfb", "xdotool", "xwininfo", "xprop", "import"):
        if shutil.which(tool) is None:
            print("SKIP: " + tool + " is not installed")
            return SKIP
    check_no_display()
    check_no_x_server()
    server, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="kurel-xvfb-")
    folder = os.path.join(home, "work")
    os.mkdir(folder)
    program = None
    manager = None
    try:
        shutil.copy(DATA_FILE, os.path.join(folder, "kurel380.dat"))
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        for chosen_by_kurel in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"):
            env.pop(chosen_by_kurel, None)
        os.mkdir(os.path.join(home, "home"))
        small = check_small_screen(folder, os.path.join(home, "home"))
        check_missing_data_file(env, home)
        manager = start_window_manager(env, os.path.join(home, "home"))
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
        if not os.path.exists("/dev/dri") and not uses_no_opengl(program.pid):
            fail("an OpenGL driver was loaded on a machine without a graphics device")

        shot = os.path.join(OUTPUT_DIR, "kurel_welcome.png")
        welcome = wait_for_box(env, window, shot)
        # The text starts at x 160 - 3 * 22 = 94: nothing black left of it.
        if min(x for x, _ in welcome) != 94:
            fail("welcome text starts at x %d" % min(x for x, _ in welcome))
        scratch = os.path.join(OUTPUT_DIR, "kurel_last.png")
        if manager is not None:
            check_fullscreen_toggle(env, window, welcome, scratch)
        xdotool(env, "key", "Return")
        notice = wait_for_box(env, window, scratch, unlike=welcome)
        xdotool(env, "key", "Return")
        check_pointer(env, window, scratch)
        rest_pointer(env, window)
        xdotool(env, "key", "Escape")
        question = wait_for_box(env, window, scratch, unlike=notice)
        if manager is None:
            print("note: no window manager installed: fullscreen, closing and the minimum size not checked")
            xdotool(env, "key", "Return")
        else:
            xdotool(env, "key", "Escape")
            wait_for_no_box(env, window, scratch)
            if check_close_asks(env, window, notice, scratch) != question:
                fail("Esc and closing the window asked different questions")
            check_closing_modal_states(env, window, question, folder, scratch)
            check_minimum_size(env, window)
            with open(os.path.join(folder, "rows.raw"), "wb") as stripes:
                stripes.write(stripes_raw())
            shots = check_sharp_scaling(env, window, scratch)
            xdotool(env, "key", "alt+F4")
            if wait_for_box(env, window, scratch) != question:
                fail("the last close did not ask the quit question")
            xdotool(env, "key", "alt+F4")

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
        print("ok: on a 1280x720 screen the window is " + small)
        print("ok: no display refused; welcome box shown, fullscreen toggled, pointer mapped; exit code 0; "
              "screenshot " + shot)
        if manager is not None:
            print("ok: closing asked from the main loop, a help page, the save picker, the text tool and the "
                  "maximizer; a second close quit; minimum size held; rows %.2f..%.2f screen rows tall at 960x720 "
                  "(%s), exact 5x6 blocks at 1600x1200 (%s)" % (shots[2] + shots[:2]))
        return 0
    finally:
        stop_all([program], manager, server)
        shutil.rmtree(home, ignore_errors=True)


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


if __name__ == "__main__":
    sys.exit(main())
