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

Environment (ctest sets it): KUREL_WEB_SITE (the page's folder), and what
kurel_scenario.py reads (KUREL_HEADLESS, KUREL_DATA_FILE).
Skipped (code 77) where Chromium or python3-websocket is missing.
"""

import base64
import io
import os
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
PAGE_FILES = ("index.html", "kurel.js", "kurel.wasm", "kurel.data")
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

        # The line tool, a line, F2 as pic.
        page.press(*LINE_TOOL)
        page.release(*LINE_TOOL)
        page.press(*LINE[0])
        page.move(*LINE[1], buttons=1)
        time.sleep(0.05)
        page.release(*LINE[1])
        page.rest()
        page.shows(shots["drawn"], "the line drawn with the line tool")
        # Ctrl+Z and Ctrl+Y reach the program as 26 and 25.
        browser.ctrl("z")
        page.shows(shots["undone"], "the line undone with Ctrl+Z")
        browser.ctrl("y")
        page.shows(shots["redone"], "the line redone with Ctrl+Y")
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


if __name__ == "__main__":
    if web.chromium_path() is None:
        print("skipped: chromium is not installed")
        sys.exit(77)
    if not all(os.path.exists(os.path.join(SITE, name)) for name in PAGE_FILES):
        print("no page in %s: scripts/build-web.sh builds it" % SITE)
        sys.exit(1)
    ks.main(globals())
