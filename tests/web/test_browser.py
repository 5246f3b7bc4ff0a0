"""The program in a web browser: the page that scripts/build-web.sh builds,
served on the loopback and opened in headless Chromium, driven with keys and
the pointer through the DevTools protocol. Every screen it reaches is
compared, byte for byte, with what kurel-headless shows for the same
actions: the welcome box, the frame loop, a line drawn with the line tool,
undo and redo, the picture saved as K38 and opened again after a reload of the page (its
folder kept in IndexedDB), and a PCX and a PNG put in through the page's file
chooser.
The page's files and its start are checked too, and an idle page: the
program runs its 70 frames a second (its frame counter shows 70, as in
kurel-headless) while the page yields once for several of them.

On a phone-sized touch screen, without any key event: the key bar and its
text field (typed into as a soft keyboard types, with input events only)
draw, save, undo and open a picture, hide the panel and quit, screens
compared with kurel-headless; the picture comes out as PNG from the files
list and as the picture in force, each equal to kurel-convert's PNG of the
same file through Pillow;
the files list follows the folder and deletes a file when asked twice.
The page is installable, starts offline after one visit, and a new build
of the page takes over with "a new version is ready: reload".

Environment (ctest sets it): KUREL_WEB_SITE (the page's folder), KUREL_CONVERT,
and what kurel_scenario.py reads (KUREL_HEADLESS, KUREL_DATA_FILE).
Skipped (code 77) where Chromium or python3-websocket is missing.
"""

import base64
import io
import math
import os
import shutil
import sys
import tempfile
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "scenarios"))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "file_boxes"))
import file_scenarios as fs  # noqa: E402
import kurel_scenario as ks  # noqa: E402

try:
    import browser as web  # noqa: E402
except ImportError:
    print("skipped: python3-websocket is not installed")
    sys.exit(77)

SITE = os.environ.get("KUREL_WEB_SITE", os.path.join(ks._SOURCE_DIR, "build-web", "site"))
PAGE_FILES = ("index.html", "kurel.js", "kurel.wasm", "kurel.data", "manifest.webmanifest", "icon-192.png",
              "icon-512.png", "sw.js")
CONVERT = os.environ.get("KUREL_CONVERT", os.path.join(ks._SOURCE_DIR, "build", "src", "kurel-convert"))
MAX_PAGE_BYTES = 1536 * 1024
MAX_START_SECONDS = 4.0        # the welcome box after the page load, with room for a busy machine
IDLE_FRAMES_PER_SECOND = range(60, 76)   # frames the program copies: 70, and no busy loop
MAX_IDLE_WAITS_PER_SECOND = 12           # an idle page yields once for ten frames

REST = fs.REST                 # the pointer's place while screens are compared: outside every box
LINE_TOOL = (27, 144)
LINE = ((40, 40), (200, 100))
WELCOME_TITLE_ROWS = range(56, 76)   # the welcome box's title line, clear of flames and pointer
WELCOME_TITLE_COLUMNS = range(62, 258)

# kurel-headless: the same actions as the browser test's.
POINTER_AT_REST = "mouse %d %d\nwait 2\n" % REST
DRAW_LINE = ("mouse %d %d\npress left\nwait 2\nrelease\nwait 2\n" % LINE_TOOL +
             "mouse %d %d\npress left\nwait 2\nmouse %d %d\nwait 2\nrelease\nwait 2\n" % (LINE[0] + LINE[1]))
NOTICE = "wait 25\n" + POINTER_AT_REST


def welcome_title(screen):
    return bytes(screen[x + 320 * y] for y in WELCOME_TITLE_ROWS for x in WELCOME_TITLE_COLUMNS)


def references(pcx, png):
    """The screens and the file kurel-headless gives for the browser test's actions."""
    welcome = ks.run("wait 140\nshot welcome.raw\n")
    saving = ks.run(ks.READY + POINTER_AT_REST + "shot ready.raw\ntype f\nwait 150\nshot fps.raw\ntype f\nwait 2\n" +
                    DRAW_LINE + POINTER_AT_REST +
                    "shot drawn.raw\nkey 26\nwait 3\nshot undone.raw\nkey 25\nwait 3\nshot redone.raw\n"
                    "key f2\nwait 3\ntype pic\nkey enter\n" + NOTICE + "shot saved.raw\n"
                    "key enter\nwait 4\n" + ks.QUIT + "wait 200\n")
    ks.expect(saving.code == 0 and saving.exists("pic.K38"), "the headless run saves pic.K38", saving)
    opening = ks.run(ks.READY + POINTER_AT_REST + "key f3\nwait 3\ntype pic\nkey enter\n" + NOTICE +
                     "shot loaded.raw\nkey enter\nwait 4\nshot opened.raw\nkey f3\nwait 3\ntype art.pcx\n"
                     "key enter\n" + NOTICE + "shot pcx_loaded.raw\nkey enter\nwait 4\nshot pcx_opened.raw\nkey f3\n"
                     "wait 3\ntype art.png\nkey enter\n" + NOTICE + "shot png_loaded.raw\nkey enter\nwait 4\n"
                     "shot png_opened.raw\n" + ks.QUIT + "wait 200\n",
                     files={"pic.K38": saving.read("pic.K38"), "art.pcx": pcx, "art.png": png})
    ks.expect(opening.code == 0, "the headless run opens both pictures", opening)
    shots = {"welcome": welcome.raw_shot("welcome.raw")}
    for name in ("ready", "fps", "drawn", "undone", "redone", "saved"):
        shots[name] = saving.raw_shot(name + ".raw")
    for name in ("loaded", "opened", "pcx_loaded", "pcx_opened", "png_loaded", "png_opened"):
        shots[name] = opening.raw_shot(name + ".raw")
    for before, after in (("ready", "drawn"), ("drawn", "undone"), ("undone", "redone"), ("opened", "pcx_opened"), ("pcx_opened", "png_opened")):
        ks.expect(shots[before][0] != shots[after][0], "the headless screens %s and %s differ" % (before, after))
    return shots, saving.read("pic.K38")


def png_picture():
    """An RGB PNG of 240 colours, smaller than the screen: its colours are numbered as they come."""
    picture = Image.new("RGB", (200, 150))
    picture.putdata([((x + y) % 80 * 3, y // 50 * 100, 90) for y in range(150) for x in range(200)])
    out = io.BytesIO()
    picture.save(out, "PNG")
    return out.getvalue()


def pcx_picture():
    pixels = bytes((x * 3 + y * 5 + (x ^ y)) % 256 for y in range(200) for x in range(320))
    palette = bytes((i * 7) % 64 for i in range(768))
    return fs.pcx_file(pixels, palette)


# The page's side: helpers evaluated in the page, screens as base64.
PAGE_HELPERS = """
window.kurelTest = {
  expected: null,
  keys: [],         // every key pressed: [key, whether the page kept the browser from acting on it]
  base64: function(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  },
  expect: function(text) {
    this.expected = Uint8Array.from(atob(text), function(c) { return c.charCodeAt(0); });
  },
  shows: function() {
    var screen = Module.kurelScreen();
    for (var i = 0; i < screen.length; ++i) if (screen[i] !== this.expected[i]) return false;
    return true;
  },
  screen: function() { return this.base64(Module.kurelScreen()); },
  // The canvas holds the display blown up by whole pixels: the centre of
  // each block is that pixel.
  canvas: function() {
    var canvas = document.getElementById('screen');
    var across = canvas.width / 320, down = canvas.height / 200;
    if (across !== Math.floor(across) || down !== Math.floor(down)) return '';
    var rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    var rgb = new Uint8Array(320 * 200 * 3), j = 0;
    for (var y = 0; y < 200; ++y) {
      for (var x = 0; x < 320; ++x) {
        var i = 4 * ((y * down + (down >> 1)) * canvas.width + x * across + (across >> 1));
        rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2];
      }
    }
    return this.base64(rgb);
  },
  // The files panel of "take files out", once it shows.
  filesOut: function() {
    var out = document.getElementById('files-out');
    out.hidden = true;
    document.getElementById('take-files-out').click();
    return new Promise(function(resolve) {
      (function look() { if (out.hidden) setTimeout(look, 10); else resolve(out); })();
    });
  },
  pointers: [],     // pointer events on the canvas: [type, clientX, clientY, pointerType]
  // The buttons and links shown that are smaller than size CSS pixels.
  smallTargets: function(size) {
    return Array.from(document.querySelectorAll('button, a')).filter(function(b) {
      var r = b.getBoundingClientRect();
      return b.offsetParent && (r.width < size || r.height < size);
    }).map(function(b) { return b.textContent; });
  },
  box: function(selector) {
    var r = document.querySelector(selector).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  },
  fetched: function(link) {
    return fetch(link.href).then(function(r) { return r.arrayBuffer(); }).then(function(buffer) {
      return window.kurelTest.base64(new Uint8Array(buffer));
    });
  },
  download: function(name) {
    return this.filesOut().then(function() {
      var links = Array.from(document.querySelectorAll('#files-out-list a'));
      var link = links.find(function(a) { return a.download === name; });
      var names = links.map(function(a) { return a.download; });
      document.getElementById('files-out-close').click();
      if (!link) return {names: names, bytes: null};
      return fetch(link.href).then(function(r) { return r.arrayBuffer(); }).then(function(buffer) {
        return {names: names, bytes: window.kurelTest.base64(new Uint8Array(buffer))};
      });
    });
  },
};
['pointerdown', 'pointermove', 'pointerup'].forEach(function(type) {
  document.getElementById('screen').addEventListener(type, function(event) {
    kurelTest.pointers.push([event.type, event.clientX, event.clientY, event.pointerType]);
  });
});
// Heard after the page's own handler, which listens in the capture phase.
window.addEventListener('keydown', function(event) { kurelTest.keys.push([event.key, event.defaultPrevented]); });
true
"""


class Page:
    """The program's page in the browser, driven in the program's own terms."""

    def __init__(self, browser):
        self.browser = browser

    def open(self, url=None):
        if url is None:
            self.browser.reload()
        else:
            self.browser.open(url)
        self.opened()

    def opened(self):
        """After a page load: the program's module is there, and the test's helpers."""
        self.browser.wait_for("typeof Module === 'object' && typeof Module.kurelScreen === 'function'", 20)
        self.browser.evaluate(PAGE_HELPERS)

    def screen(self):
        return base64.b64decode(self.browser.evaluate("kurelTest.screen()"))

    def canvas_rgb(self):
        return base64.b64decode(self.browser.evaluate("kurelTest.canvas()"))

    def canvas_shows(self, shot, timeout=2):
        """Whether the canvas comes to show a kurel-headless shot through its DAC
        (it is drawn at the next frame after display memory changed)."""
        expected = ks.rgb_of(*shot)
        deadline = time.monotonic() + timeout
        while self.canvas_rgb() != expected:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.02)
        return True

    def point(self, x, y):
        """The page position of screen column x, row y: a quarter into the
        column, so the driver's x is 2x exactly, as kurel-headless's `mouse`."""
        box = self.browser.evaluate("(function() { var r = document.getElementById('screen')"
                                    ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        left, top, width, height = box
        return left + (x + 0.25) * width / 320, top + (y + 0.5) * height / 200

    def move(self, x, y, buttons=0):
        self.browser.mouse("mouseMoved", *self.point(x, y), button="left" if buttons else "none", buttons=buttons)

    def press(self, x, y):
        self.move(x, y)
        self.browser.mouse("mousePressed", *self.point(x, y), button="left", buttons=1)
        time.sleep(0.05)

    def release(self, x, y):
        self.browser.mouse("mouseReleased", *self.point(x, y), button="left", buttons=0)
        time.sleep(0.05)

    def rest(self):
        self.move(*REST)

    def shows(self, shot, what, timeout=10):
        """Waits until the page's display and DAC are those of a kurel-headless shot."""
        pixels, dac = shot
        self.browser.evaluate("kurelTest.expect('%s')" % base64.b64encode(pixels + dac).decode())
        try:
            self.browser.wait_for("kurelTest.shows()", timeout)
        except web.DevToolsError:
            screen = self.screen()
            differ = sum(1 for a, b in zip(screen[:64000], pixels) if a != b)
            where = tempfile.mkdtemp(prefix="kurel-browser-")
            with open(os.path.join(where, "page.raw"), "wb") as f:
                f.write(screen)
            raise ks.ScenarioFailure("the page does not show %s: %d pixels differ, DAC %s (page screen in %s)"
                                     % (what, differ, "equal" if screen[64000:] == dac else "differs", where))

    def open_picture(self, name, notice, opened):
        """F3, the name, Enter: the notice that it loaded, then the picture."""
        self.browser.key("F3")
        time.sleep(0.1)
        self.browser.type(name)
        self.browser.key("Enter")
        self.rest()
        self.shows(notice, "the notice after opening " + name)
        self.browser.key("Enter")
        self.shows(opened, "the picture of " + name)

    def start_editing(self, shots):
        """From a fresh page: the welcome box, Enter twice, the frame loop.
        Returns the seconds from the start of the page load to the welcome box."""
        self.browser.evaluate(welcome_check(shots))
        self.browser.wait_for("kurelTest.welcome()", 10)
        started = self.browser.evaluate("performance.now()") / 1000
        self.browser.key("Enter")
        self.browser.key("Enter")
        self.rest()
        self.shows(shots["ready"], "the frame loop after the welcome box")
        return started


def welcome_check(shots):
    """Page code that is true while the welcome box's title is on screen."""
    title = welcome_title(shots["welcome"][0])
    return ("kurelTest.welcomeTitle = Uint8Array.from(atob('%s'), function(c) { return c.charCodeAt(0); });"
            "kurelTest.welcome = function() { var s = Module.kurelScreen(), k = 0;"
            "  for (var y = %d; y < %d; ++y) for (var x = %d; x < %d; ++x)"
            "    if (s[x + 320 * y] !== this.welcomeTitle[k++]) return false;"
            "  return true; }; true"
            % (base64.b64encode(title).decode(), WELCOME_TITLE_ROWS.start, WELCOME_TITLE_ROWS.stop,
               WELCOME_TITLE_COLUMNS.start, WELCOME_TITLE_COLUMNS.stop))


def check_keys_button(browser):
    """With a mouse the key bar waits behind the "keys" button, which shows
    it (the canvas shrinks to stay whole and 4:3) and hides it again."""
    state = ("(function() { var c = document.getElementById('screen').getBoundingClientRect();"
             " return [document.getElementById('keys').hidden,"
             " document.getElementById('keys-shown').getAttribute('aria-pressed'), c.width, c.height,"
             " document.getElementById('keys').getBoundingClientRect().top - c.bottom]; })()")
    hidden, pressed, width, height, _ = browser.evaluate(state)
    ks.expect(hidden and pressed == "false", "the key bar is hidden where the pointer is a mouse")
    browser.evaluate("document.getElementById('keys-shown').click(); true")
    browser.wait_for("document.getElementById('screen').getBoundingClientRect().height < %f" % height, 5)
    hidden, pressed, smaller_width, smaller_height, gap = browser.evaluate(state)
    ks.expect(not hidden and pressed == "true" and gap >= 0, "the keys button shows the key bar below the canvas")
    ks.expect(abs(smaller_width * 3 / 4 - smaller_height) <= 1, "the canvas stays 4:3 beside the key bar")
    browser.evaluate("document.getElementById('keys-shown').click(); true")
    browser.wait_for("document.getElementById('screen').getBoundingClientRect().height === %f" % height, 5)
    # The page explains itself in one line: the main keys and where the files are kept.
    help_line = browser.evaluate("(function() { var h = document.getElementById('help');"
                                 " return [h.textContent, h.getClientRects().length]; })()")
    ks.expect(help_line[1] == 1 and all(word in help_line[0] for word in ("F1", "F2 save", "F3 open", "browser")),
              "one line of help names the main keys and where files are kept: %s" % help_line)


def test_page_files_fit():
    sizes = {name: os.path.getsize(os.path.join(SITE, name)) for name in PAGE_FILES}
    total = sum(sizes.values())
    print("page files: %s, %d bytes in all" % (", ".join("%s %d" % item for item in sizes.items()), total))
    ks.expect(total <= MAX_PAGE_BYTES, "the page's files take at most 1.5 MB: %d bytes" % total)


def test_the_page_draws_saves_reloads_and_opens():
    pcx, png = pcx_picture(), png_picture()
    shots, k38 = references(pcx, png)
    with web.Site(SITE) as site, web.Browser() as browser:
        page = Page(browser)
        page.open(site.url)
        start = page.start_editing(shots)
        print("welcome box on screen %.2f s after the page load began" % start)
        ks.expect(start <= MAX_START_SECONDS, "the welcome box within %.1f s: %.2f s" % (MAX_START_SECONDS, start))
        ks.expect(page.canvas_shows(shots["ready"]), "the canvas shows the display through the DAC")
        check_keys_button(browser)

        # An idle page: the program's frame counter (F) shows 70 frames in a
        # second of its clock, as kurel-headless's does; the program copies
        # about 70 frames a second of the browser's, and the page yields for
        # several at a time.
        browser.type("f")
        page.shows(shots["fps"], "the frame counter at 70")
        stats = "[Module.kurelStats.waits, Module.kurelStats.draws, Module.kurelStats.frames, performance.now()]"
        before = browser.evaluate(stats)
        time.sleep(2)
        after = browser.evaluate(stats)
        seconds = (after[3] - before[3]) / 1000
        waits, draws, frames = ((after[i] - before[i]) / seconds for i in range(3))
        print("idle page: %.1f frames, %.1f waits and %.1f canvas draws a second" % (frames, waits, draws))
        ks.expect(round(frames) in IDLE_FRAMES_PER_SECOND, "an idle page runs 70 frames a second: %.1f" % frames)
        ks.expect(waits <= MAX_IDLE_WAITS_PER_SECOND, "an idle page yields once for ten frames: %.1f" % waits)
        page.shows(shots["fps"], "the frame counter at 70 after the idle seconds")
        browser.type("f")
        page.shows(shots["ready"], "the frame loop with the frame counter off")

        # A line drawn, undone and redone; F2 as pic.
        draw_line_undo_redo(browser, page, shots)
        browser.key("F2")
        time.sleep(0.1)
        browser.type("pic")
        browser.key("Enter")
        page.rest()
        page.shows(shots["saved"], "the notice after saving")
        browser.key("Enter")
        out = browser.evaluate("kurelTest.download('pic.K38')")
        ks.expect(out["bytes"] is not None, "take files out lists pic.K38: %s" % out["names"])
        ks.expect(base64.b64decode(out["bytes"]) == k38, "the page's pic.K38 is the headless run's, byte for byte")

        # After a reload the picture is still there and opens with F3.
        page.open()
        page.start_editing(shots)
        page.open_picture("pic", shots["loaded"], shots["opened"])
        ks.expect(page.canvas_shows(shots["opened"]), "the canvas shows the opened picture")

        # A PCX and a PNG put in through the file chooser open with F3.
        with tempfile.TemporaryDirectory() as folder:
            paths = [os.path.join(folder, name) for name in ("art.pcx", "art.png")]
            for path, data in zip(paths, (pcx, png)):
                with open(path, "wb") as f:
                    f.write(data)
            browser.set_files("#files-in", paths)
            browser.wait_for("['art.pcx', 'art.png'].every(function(n) { return Module.kurelFolder().includes(n); })",
                             10)
        page.open_picture("art.pcx", shots["pcx_loaded"], shots["pcx_opened"])
        page.open_picture("art.png", shots["png_loaded"], shots["png_opened"])

        # Tab hides the panel and shows it again; no key the program takes
        # (function keys, Tab, Enter, letters, Ctrl+letter, Alt+Enter) reached the browser.
        browser.key("Tab")
        browser.key("Tab")
        page.shows(shots["png_opened"], "the PNG with the panel shown again")
        # Alt+Enter: fullscreen on and off, the program none the wiser.
        browser.key("Enter", modifiers=1)
        browser.wait_for("document.fullscreenElement !== null && document.fullscreenElement.id === 'stage'", 5)
        browser.key("Enter", modifiers=1)
        browser.wait_for("document.fullscreenElement === null", 5)
        page.shows(shots["png_opened"], "the PNG after fullscreen and back")
        keys = browser.evaluate("kurelTest.keys")
        ks.expect(len(keys) > 5 and all(prevented for _, prevented in keys),
                  "the page keeps the browser from acting on the program's keys: %s" % keys)

        # The confirmed quit ends the program; the page says so and offers a new start.
        browser.key("Escape")
        time.sleep(0.1)
        browser.key("Enter")
        browser.wait_for("!document.getElementById('ended').hidden", 10)
        browser.events.clear()
        browser.evaluate("document.getElementById('start-again').click(); true")
        browser.wait_event("Page.loadEventFired")
        page.opened()
        browser.evaluate(welcome_check(shots))
        browser.wait_for("kurelTest.welcome()", 10)


# The touch test: the line tool, a line, the name typed on a soft keyboard
# and a keyboard's keys into the same field.
TOUCH_LINE = ((60, 30), (250, 110))
PHONE = (390, 844)
MIN_BUTTON_PIXELS = 40


def touch_references(tool, start, end):
    """kurel-headless for the touch test's actions, the pointer at the driver
    positions (x 0..639) the page's touches gave: the screens and touch.K38."""
    run = ks.run(ks.READY + "shot ready.raw\n" +
                 "mouseraw %d %d\npress left\nwait 2\nrelease\nwait 2\n" % tool +
                 "mouseraw %d %d\npress left\nwait 2\nmouseraw %d %d\nwait 2\nrelease\nwait 2\n" % (start + end) +
                 "shot drawn.raw\nkey f2\nwait 3\ntype touchxy\nkey backspace\nkey backspace\nkey enter\nwait 25\n"
                 "shot saved.raw\nkey enter\nwait 4\nkey 26\nwait 3\nshot undone.raw\n"
                 "key f3\nwait 3\ntype touch\nkey enter\nwait 25\nshot loaded.raw\nkey enter\nwait 4\nshot opened.raw\n"
                 "key tab\nwait 3\nshot hidden.raw\nkey tab\nwait 3\nkey esc\nwait 3\nshot quit.raw\nkey enter\nwait 200\n")
    ks.expect(run.code == 0 and run.exists("touch.K38"), "the headless run saves touch.K38", run)
    shots = {name: run.raw_shot(name + ".raw")
             for name in ("ready", "drawn", "saved", "undone", "loaded", "opened", "hidden", "quit")}
    ks.expect(shots["drawn"][0] != shots["undone"][0], "the headless line is undone")
    return shots, run.read("touch.K38")


def draw_line_undo_redo(browser, page, shots):
    """The line tool, a line, then Ctrl+Z and Ctrl+Y (which reach the program
    as 26 and 25); the screen after each as kurel-headless shows it."""
    page.press(*LINE_TOOL)
    page.release(*LINE_TOOL)
    page.press(*LINE[0])
    page.move(*LINE[1], buttons=1)
    time.sleep(0.05)
    page.release(*LINE[1])
    page.rest()
    page.shows(shots["drawn"], "the line drawn with the line tool")
    browser.ctrl("z")
    page.shows(shots["undone"], "the line undone with Ctrl+Z")
    browser.ctrl("y")
    page.shows(shots["redone"], "the line redone with Ctrl+Y")


def converted_png(name, data):
    """kurel-convert's PNG of a file."""
    return ks.converted(name, data, "x.png", CONVERT)


def same_picture(got, expected):
    """Whether two PNGs are, through Pillow, the same picture: size, indexes,
    palette and the colour of every pixel."""
    a, b = Image.open(io.BytesIO(got)), Image.open(io.BytesIO(expected))
    a.load()
    b.load()
    return (a.mode == b.mode == "P" and a.size == b.size and a.tobytes() == b.tobytes() and
            a.getpalette() == b.getpalette() and a.convert("RGB").tobytes() == b.convert("RGB").tobytes())


class TouchPage(Page):
    """The page on a touch screen: fingers on the canvas and on the key bar."""

    def driver_point(self, x, y):
        """A touch for screen column x, row y, in whole CSS pixels as a finger
        gives them: the page point and the driver position (x 0..639) it
        maps to, chosen clear of every rounding."""
        left, top, width, height = self.browser.evaluate("kurelTest.box('#screen')")
        for dx in (0, 1, -1):
            for dy in (0, 1, -1):
                px = round(left + (x + 0.5) * width / 320) + dx
                py = round(top + (y + 0.5) * height / 200) + dy
                driver_x = (px - left) * 640 / width
                driver_y = (py - top) * 200 / height
                if all(0.05 < v - math.floor(v) < 0.95 for v in (driver_x, driver_y)):
                    return (px, py), (math.floor(driver_x), math.floor(driver_y))
        raise ks.ScenarioFailure("no touch point clear of rounding for %d, %d" % (x, y))

    def finger(self, point, to=None):
        """A touch at point, moved to another point if given, then lifted:
        held a tenth of a second each, as a finger's tap lasts, so that a
        busy machine's page sees it in a frame."""
        self.browser.touch("touchStart", [point])
        time.sleep(0.1)
        if to is not None:
            self.browser.touch("touchMove", [to])
            time.sleep(0.1)
        self.browser.touch("touchEnd", [])
        time.sleep(0.05)

    def tap(self, selector):
        left, top, width, height = self.browser.evaluate("kurelTest.box(%r)" % selector)
        self.finger((round(left + width / 2), round(top + height / 2)))

    def key(self, code):
        self.tap("#keys button[data-code='%s']" % code)

    def soft_keyboard(self, text):
        """Text as a phone's own keyboard gives it: input events, no key events."""
        ks.expect(self.browser.evaluate("document.activeElement.id") == "typing", "the text field has the focus")
        self.browser.send("Input.insertText", text=text)
        time.sleep(0.05)

    def soft_keyboard_forming(self, text):
        """A word a phone's keyboard is still forming (a composition), not yet committed."""
        ks.expect(self.browser.evaluate("document.activeElement.id") == "typing", "the text field has the focus")
        self.browser.send("Input.imeSetComposition", text=text, selectionStart=len(text), selectionEnd=len(text))
        time.sleep(0.05)

    def soft_backspace(self):
        """A phone keyboard's Backspace: the field loses a character, no key event."""
        self.browser.evaluate("document.execCommand('delete'); true")
        time.sleep(0.05)


def welcome_reference():
    return {"welcome": ks.run("wait 140\nshot welcome.raw\n").raw_shot("welcome.raw")}


def check_phone_layout(browser):
    """The key bar on a touch screen, every button large enough for a finger,
    the canvas 4:3 in the room left and named for screen readers."""
    layout = browser.evaluate("""(function() {
      var canvas = document.getElementById('screen').getBoundingClientRect();
      var stage = document.getElementById('stage').getBoundingClientRect();
      var keys = document.getElementById('keys').getBoundingClientRect();
      return {keysShown: !document.getElementById('keys').hidden,
              small: kurelTest.smallTargets(%d),
              keyCount: document.querySelectorAll('#keys button').length,
              canvas: [canvas.left, canvas.top, canvas.width, canvas.height],
              stage: [stage.left, stage.top, stage.width, stage.height], keysTop: keys.top};
    })()""" % MIN_BUTTON_PIXELS)
    ks.expect(layout["keysShown"], "the key bar shows on a touch screen")
    ks.expect(layout["keyCount"] == 17, "the key bar has its 17 keys: %d" % layout["keyCount"])
    ks.expect(not layout["small"], "buttons at least %d CSS pixels: %s" % (MIN_BUTTON_PIXELS, layout["small"]))
    left, top, width, height = layout["canvas"]
    ks.expect(abs(width * 3 / 4 - height) <= 1, "the canvas is 4:3: %s" % layout["canvas"])
    stage_width, stage_height = layout["stage"][2:]
    ks.expect(width == math.floor(min(stage_width, stage_height * 4 / 3)),
              "the canvas takes the room left: %s in %s" % (layout["canvas"], layout["stage"]))
    ks.expect(top + height <= layout["keysTop"], "the key bar leaves the canvas whole")
    document = browser.send("DOM.getDocument")
    node = browser.send("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#screen")
    tree = browser.send("Accessibility.getPartialAXTree", nodeId=node["nodeId"], fetchRelatives=False)
    names = [n.get("name", {}).get("value", "") for n in tree["nodes"] if not n.get("ignored")]
    ks.expect(names and "Kurel" in names[0], "the canvas has an accessible name: %s" % names)


def check_keys_reach_buttons(browser, page):
    """With a page button focused the keys are the page's: Tab moves to the
    next button and no key reaches the program."""
    browser.evaluate("document.getElementById('put-files-in').focus(); true")
    before = page.screen()
    browser.key("Tab")
    ks.expect(browser.evaluate("document.activeElement.id") == "take-files-out",
              "Tab moves from button to button while the program is not focused")
    time.sleep(0.2)
    ks.expect(page.screen() == before, "the program does not see keys meant for the page's buttons")
    browser.evaluate("document.activeElement.blur(); true")


def files_out_touch():
    """Page code: the files list's links for touch.K38 and touch.K38 as PNG, fetched."""
    return """kurelTest.filesOut().then(function() {
      var links = Array.from(document.querySelectorAll('#files-out-list a'));
      var file = links.find(function(a) { return a.download === 'touch.K38'; });
      var png = links.find(function(a) { return a.getAttribute('aria-label') === 'touch.K38 as PNG'; });
      if (!file || !png) return {names: links.map(function(a) { return a.download; })};
      return Promise.all([kurelTest.fetched(file), kurelTest.fetched(png)]).then(function(got) {
        return {file: got[0], png: got[1], pngName: png.download};
      });
    })"""


ART_PNG_LINK = "document.querySelector('#files-out-list a[aria-label=\"art.pcx as PNG\"]')"
DELETE_ART = "document.querySelector('#files-out-list button[aria-label=\"delete art.pcx\"]').click(); true"
ANSWER = ("Array.from(document.querySelectorAll('#files-out-list button')).find(function(b) {"
          " return b.textContent === %r; }).click(); true")


def draw_save_and_open_by_touch(browser, page):
    """From the welcome box, with the key bar and fingers only: a line, saved
    as touch, undone and opened again. Returns the headless run's touch.K38."""
    tool_point, tool = page.driver_point(*LINE_TOOL)
    start_point, start = page.driver_point(*TOUCH_LINE[0])
    end_point, end = page.driver_point(*TOUCH_LINE[1])
    shots, k38 = touch_references(tool, start, end)
    page.key("Enter")
    page.key("Enter")
    page.shows(shots["ready"], "the frame loop after Enter twice on the key bar")
    page.finger(tool_point)
    page.finger(start_point, end_point)
    page.shows(shots["drawn"], "the line drawn by touch")
    pointers = browser.evaluate("kurelTest.pointers")
    ks.expect([p[1:] for p in pointers if p[0] == "pointerdown"] ==
              [[tool_point[0], tool_point[1], "touch"], [start_point[0], start_point[1], "touch"]],
              "the canvas felt the touches where they were: %s" % pointers)

    # Saved as "touch" with the key bar and the soft keyboard; undone with
    # Ctrl+Z from the key bar; opened again with F3.
    page.key("F2")
    page.tap("#key-type")
    page.soft_keyboard("touch")
    browser.type("xy")           # a keyboard's keys into the field: each character once
    page.soft_backspace()
    page.key("Backspace")
    page.key("Enter")
    page.shows(shots["saved"], "the notice after saving touch")
    page.key("Enter")
    page.key("KeyZ")
    page.shows(shots["undone"], "the line undone with Ctrl+Z from the key bar")
    page.key("F3")
    page.soft_keyboard_forming("touch")   # Enter from the key bar takes the word first
    page.key("Enter")
    page.shows(shots["loaded"], "the notice after opening touch")
    page.key("Enter")
    page.shows(shots["opened"], "the picture of touch.K38")
    return shots, k38


def check_png_out(browser, page, k38, downloads):
    """touch.K38 as PNG from the files list, and picture as PNG, each
    kurel-convert's PNG of touch.K38 through Pillow, downloaded by a touch."""
    expected_png = converted_png("touch.K38", k38)
    items = browser.evaluate(files_out_touch())
    ks.expect("png" in items, "the files list offers touch.K38 and touch.K38 as PNG: %s" % items.get("names"))
    ks.expect(base64.b64decode(items["file"]) == k38, "the page's touch.K38 is the headless run's")
    ks.expect(items["pngName"] == "touch.png", "the PNG is named touch.png: %s" % items["pngName"])
    small = browser.evaluate("kurelTest.smallTargets(%d)" % MIN_BUTTON_PIXELS)
    ks.expect(not small, "the files list's links and buttons fit a finger: %s" % small)
    ks.expect(same_picture(base64.b64decode(items["png"]), expected_png),
              "touch.K38 as PNG is kurel-convert's PNG of it, pixel for pixel and colour for colour")
    browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    for target, name in (("#files-out-list a[aria-label='touch.K38 as PNG']", "touch.png"),
                         ("#picture-png", "picture.png")):
        page.tap(target)
        downloaded = os.path.join(downloads, name)
        deadline = time.monotonic() + 10
        while not os.path.exists(downloaded) and time.monotonic() < deadline:
            time.sleep(0.05)
        ks.expect(os.path.exists(downloaded), "%s downloads %s: %s" %
                  (target, name, os.listdir(downloads) if os.path.isdir(downloads) else "nothing"))
        time.sleep(0.2)
        with open(downloaded, "rb") as f:
            ks.expect(same_picture(f.read(), expected_png),
                      "%s, read by Pillow, is kurel-convert's PNG of touch.K38" % name)


def check_files_list_follows_and_deletes(browser):
    """With the files list open: a file put in appears (as PNG too); deleting
    asks first, keeps the file when kept, and removes it when confirmed."""
    pcx = pcx_picture()
    with tempfile.TemporaryDirectory() as chosen:
        path = os.path.join(chosen, "art.pcx")
        with open(path, "wb") as f:
            f.write(pcx)
        browser.set_files("#files-in", [path])
        browser.wait_for("!!" + ART_PNG_LINK, 10)
    art_png = browser.evaluate("kurelTest.fetched(%s)" % ART_PNG_LINK)
    ks.expect(same_picture(base64.b64decode(art_png), converted_png("art.pcx", pcx)),
              "art.pcx as PNG is kurel-convert's PNG of it")
    browser.evaluate(DELETE_ART)
    question = browser.evaluate("Array.from(document.querySelectorAll('#files-out-list .question'))"
                                ".map(function(q) { return q.textContent; })")
    ks.expect(question == ["delete art.pcx?"], "deleting asks first: %s" % question)
    browser.evaluate(ANSWER % "keep it")
    time.sleep(0.3)
    ks.expect("art.pcx" in browser.evaluate("Module.kurelFolder()"), "a file kept stays")
    browser.evaluate(DELETE_ART)
    browser.evaluate(ANSWER % "yes, delete")
    browser.wait_for("!Module.kurelFolder().includes('art.pcx') && "
                     "!document.querySelector('#files-out-list a[download=\"art.pcx\"]')", 10)


def check_installable_and_offline(browser, page, welcome):
    """No installability errors, a manifest read without errors, and after
    this visit a reload with the network off reaches the welcome box."""
    errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
    ks.expect(errors == [], "the page is installable: %s" % errors)
    manifest = browser.send("Page.getAppManifest")
    ks.expect(manifest.get("errors") == [] and '"short_name": "Kurel"' in manifest.get("data", ""),
              "the web app manifest is read without errors: %s" % manifest.get("errors"))
    browser.wait_for("Module.kurelOffline()", 10)
    browser.send("Network.enable")
    browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.reload(ignore_cache=False)
    page.opened()
    browser.evaluate(welcome_check(welcome))
    browser.wait_for("kurelTest.welcome()", 10)
    names = browser.evaluate("Module.kurelFolder()")
    ks.expect("touch.K38" in names and "art.pcx" not in names, "offline, the folder is as it was left: %s" % names)
    browser.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)


def check_new_build_takes_over(browser, page, site_copy):
    """A new build on the server: the next start takes it over and says so;
    a reload runs it, from a cache of its own, the old one gone."""
    with open(os.path.join(site_copy, "index.html")) as f:
        html = f.read()
    with open(os.path.join(site_copy, "index.html"), "w") as f:
        f.write(html.replace("</body>", "<p id=\"next-build\" hidden></p></body>"))
    with open(os.path.join(site_copy, "sw.js")) as f:
        worker = f.read()
    with open(os.path.join(site_copy, "sw.js"), "w") as f:
        f.write(worker.replace("var cacheName = 'kurel-", "var cacheName = 'kurel-next"))
    browser.reload(ignore_cache=False)
    page.opened()
    browser.wait_for("!document.getElementById('new-version').hidden", 20)
    notice = browser.evaluate("document.getElementById('new-version').textContent.replace(/\\s+/g, ' ')")
    ks.expect("a new version is ready: reload" in notice, "the page says a new version is ready: %r" % notice)
    browser.events.clear()
    browser.evaluate("document.getElementById('reload').click(); true")
    browser.wait_event("Page.loadEventFired")
    page.opened()
    ks.expect(browser.evaluate("document.getElementById('next-build') !== null"),
              "after the reload the page is the new build's")
    caches = browser.evaluate("caches.keys()")
    ks.expect(len(caches) == 1 and caches[0].startswith("kurel-next"), "only the new build's cache is left: %s" % caches)


def test_touch_png_offline_and_install():
    with tempfile.TemporaryDirectory() as folder:
        site_copy = os.path.join(folder, "site")
        shutil.copytree(SITE, site_copy)
        with web.Site(site_copy) as site, web.Browser() as browser:
            browser.phone(*PHONE)
            page = TouchPage(browser)
            page.open(site.url)
            welcome = welcome_reference()
            browser.evaluate(welcome_check(welcome))
            browser.wait_for("kurelTest.welcome()", 10)
            check_phone_layout(browser)
            shots, k38 = draw_save_and_open_by_touch(browser, page)
            check_keys_reach_buttons(browser, page)
            check_png_out(browser, page, k38, os.path.join(folder, "downloads"))
            check_files_list_follows_and_deletes(browser)

            # Tab hides the panel and shows it again; Esc asks, Enter quits.
            page.key("Tab")
            page.shows(shots["hidden"], "the panel hidden with Tab from the key bar")
            page.key("Tab")
            page.shows(shots["opened"], "the panel shown again")
            page.key("Escape")
            page.shows(shots["quit"], "the quit question after Esc from the key bar")
            page.key("Enter")
            browser.wait_for("!document.getElementById('ended').hidden", 10)

            check_installable_and_offline(browser, page, welcome)
            check_new_build_takes_over(browser, page, site_copy)

if __name__ == "__main__":
    if web.chromium_path() is None:
        print("skipped: chromium is not installed")
        sys.exit(77)
    if not all(os.path.exists(os.path.join(SITE, name)) for name in PAGE_FILES):
        print("no page in %s: scripts/build-web.sh builds it" % SITE)
        sys.exit(1)
    ks.main(globals())
