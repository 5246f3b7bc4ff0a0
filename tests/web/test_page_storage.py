"""The page keeps every picture: the browser test of its store, in headless
Chromium as test_browser.py drives it. Two tabs saving under different names
and under one name, as two programs on one disk; a store that is full (the
quota forced to 1000 bytes) making a save a failed write and refusing files
put in, with the page working on and its keys the browser's once the program
has ended; the browser's own question before a page with unsaved changes is
left, and only then; and the recovery copy of a tab closed while drawing,
restored byte for byte.

Environment (ctest sets it): as test_browser.py's, and KUREL_BUILD_DIR for
kurel-convert. Skipped (code 77) where Chromium or python3-websocket is missing.
"""

import base64
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import test_browser as tb  # noqa: E402

ks = tb.ks
web = tb.web
CONVERT = os.path.join(ks._BUILD_DIR, "src", "kurel-convert")
QUOTA_BYTES = 1000

SAVE_PIC = "key f2\nwait 3\ntype pic\nkey enter\n" + tb.NOTICE


def references():
    """The screens and files of kurel-headless for the same actions."""
    welcome = ks.run("wait 140\nshot welcome.raw\n")
    drawing = ks.run(ks.READY + tb.POINTER_AT_REST + "shot ready.raw\n" + tb.DRAW_LINE + tb.POINTER_AT_REST +
                     "shot drawn.raw\n" + SAVE_PIC + "key enter\nwait 4\n" + ks.QUIT + "wait 200\n")
    ks.expect(drawing.code == 0 and drawing.exists("pic.K38"), "the headless run saves pic.K38", drawing)
    full = ks.run(ks.READY + tb.POINTER_AT_REST + "key f2\nwait 3\ntype pic2\nkey enter\n" + tb.NOTICE +
                  "shot refused.raw\nkey enter\nwait 4\nshot after.raw\n" + ks.QUIT + "wait 200\n",
                  options=["--disk-full-after", "100"])
    ks.expect(full.code == 0 and not full.exists("pic2.K38"), "the headless run cannot write pic2.K38", full)
    opening = ks.run(ks.READY + tb.POINTER_AT_REST + "key f3\nwait 3\ntype pic\nkey enter\n" + tb.NOTICE +
                     "shot loaded.raw\nkey enter\nwait 4\nshot opened.raw\n" + ks.QUIT + "wait 200\n",
                     files={"pic.K38": drawing.read("pic.K38")})
    ks.expect(opening.code == 0, "the headless run opens pic.K38", opening)
    shots = {"welcome": welcome.raw_shot("welcome.raw"), "ready": drawing.raw_shot("ready.raw"),
             "drawn": drawing.raw_shot("drawn.raw"), "refused": full.raw_shot("refused.raw"),
             "after refused": full.raw_shot("after.raw"), "loaded": opening.raw_shot("loaded.raw"),
             "opened": opening.raw_shot("opened.raw")}
    ks.expect(shots["refused"][0] != shots["after refused"][0], "the refusal's notice is on its screen")
    return shots, drawing.read("pic.K38")


SHOTS, LINE_K38 = None, None


def shots_and_picture():
    global SHOTS, LINE_K38
    if SHOTS is None:
        SHOTS, LINE_K38 = references()
    return SHOTS, LINE_K38


def folder(page, hidden=False):
    return page.browser.evaluate("Module.kurelFolder(%s)" % ("true" if hidden else "false"))


def save(page, name):
    """F2, the name, Enter: waits until the file is stored, then answers the notice."""
    page.browser.front()
    page.browser.key("F2")
    time.sleep(0.1)
    page.browser.type(name)
    page.browser.key("Enter")
    page.rest()
    page.browser.wait_for("Module.kurelFolder().includes('%s.K38') && Module.kurelStoreBusy() === 0" % name, 10)
    time.sleep(0.3)
    page.browser.key("Enter")


def draw_line(page):
    page.press(*tb.LINE_TOOL)
    page.release(*tb.LINE_TOOL)
    page.press(*tb.LINE[0])
    page.move(*tb.LINE[1], buttons=1)
    time.sleep(0.05)
    page.release(*tb.LINE[1])
    page.rest()


def download(page, name):
    out = page.browser.evaluate("kurelTest.download('%s')" % name)
    return None if out["bytes"] is None else base64.b64decode(out["bytes"])


def editing(page, shots):
    """The page of a tab just opened, taken to the frame loop."""
    page.opened()
    page.start_editing(shots)
    return page


def picture(page):
    return base64.b64decode(page.browser.evaluate("kurelTest.base64(Module.kurelPicture())"))


def test_two_tabs_are_two_programs_on_one_disk():
    shots, line_k38 = shots_and_picture()
    with web.Site(tb.SITE) as site, web.Browser() as browser:
        browser.open(site.url)
        first = editing(tb.Page(browser), shots)
        second = editing(tb.Page(browser.new_tab(site.url)), shots)

        # Different names: each tab's save leaves the other's file alone, and
        # the other tab lists it once its picker looks.
        save(first, "one")
        save(second, "two")
        ks.expect("two.K38" not in folder(first), "the first tab's folder is not changed behind its back")
        first.browser.front()
        first.browser.key("F3")
        first.browser.wait_for("Module.kurelFolder().includes('two.K38')", 5)
        first.browser.key("Escape")
        time.sleep(0.3)
        first.browser.key("Enter")
        first.rest()
        first.shows(shots["ready"], "the frame loop after the cancelled open")
        for page in (first, second):
            page.browser.front()
            page.open()
            page.start_editing(shots)
            ks.expect({"one.K38", "two.K38"} <= set(folder(page)), "both files survive a reload: %s" % folder(page))

        # One name: the last save wins, and the other tab opens that picture.
        save(first, "pic")
        second.browser.front()
        draw_line(second)
        second.shows(shots["drawn"], "the line drawn in the second tab")
        save(second, "pic")
        first.browser.front()
        first.open_picture("pic", shots["loaded"], shots["opened"])
        ks.expect(download(first, "pic.K38") == line_k38, "the second tab's pic.K38 is the one kept")
        ks.expect(download(first, "one.K38") is not None and download(second, "one.K38") is not None,
                  "the other files are untouched")


def test_a_full_store_refuses_saves_and_files_and_the_page_works_on():
    shots, line_k38 = shots_and_picture()
    with tempfile.TemporaryDirectory() as profile, web.Site(tb.SITE) as site:
        with web.Browser(profile=profile) as browser:
            page = tb.Page(browser)
            page.open(site.url)
            page.start_editing(shots)
            draw_line(page)
            page.shows(shots["drawn"], "the line drawn")
            save(page, "pic")
        # The quota takes effect only before the origin writes anything in a
        # browser session: a new one on the same profile, the quota, then the page.
        with web.Browser(profile=profile) as browser:
            browser.send("Storage.overrideQuotaForOrigin", origin=site.url.rstrip("/"), quotaSize=QUOTA_BYTES)
            page = tb.Page(browser)
            page.open(site.url)
            page.start_editing(shots)
            browser.key("F2")
            time.sleep(0.1)
            browser.type("pic2")
            browser.key("Enter")
            page.rest()
            page.shows(shots["refused"], "the failed write's notice")
            browser.key("Enter")
            page.shows(shots["after refused"], "the frame loop after the notice: the next key works")
            ks.expect(folder(page, hidden=True) == ["pic.K38"], "no new or temporary file: %s" % folder(page, True))
            ks.expect(download(page, "pic.K38") == line_k38, "the file stored before is intact")

            # Files put in: refused with a note on the page, and the program goes on.
            with tempfile.TemporaryDirectory() as files:
                path = os.path.join(files, "art.pcx")
                with open(path, "wb") as f:
                    f.write(tb.pcx_picture())
                browser.set_files("#files-in", [path])
                browser.wait_for("!document.getElementById('note').hidden", 10)
            note = browser.evaluate("document.getElementById('note').textContent")
            ks.expect("art.pcx" in note and "storage" in note, "the note names the file and the storage: " + note)
            ks.expect("art.pcx" not in folder(page), "a file the store refused is not in the folder")
            page.open_picture("pic", shots["loaded"], shots["opened"])

            # After the quit the keys are the browser's: Tab reaches "start
            # again", Enter presses it.
            browser.key("Escape")
            time.sleep(0.1)
            browser.key("Enter")
            browser.wait_for("!document.getElementById('ended').hidden", 10)
            browser.evaluate("document.activeElement.blur(); kurelTest.keys = []; true")
            for _ in range(8):
                browser.key("Tab")
                if browser.evaluate("document.activeElement.id") == "start-again":
                    break
            ks.expect(browser.evaluate("document.activeElement.id") == "start-again", "Tab reaches start again")
            ks.expect(not any(prevented for _, prevented in browser.evaluate("kurelTest.keys")),
                      "the page leaves the keys to the browser")
            browser.events.clear()
            browser.key("Enter")
            browser.wait_event("Page.loadEventFired")
            page.opened()
            browser.evaluate(tb.welcome_check(shots))
            browser.wait_for("kurelTest.welcome()", 10)


# The folder as the first build of the page kept it: Emscripten's IDBFS, one
# database for the whole folder.
OLD_FOLDER = """new Promise(function(resolve, reject) {
  var request = indexedDB.open('/kurel', 21);
  request.onupgradeneeded = function() {
    request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
  };
  request.onsuccess = function() {
    var db = request.result, t = db.transaction(['FILE_DATA'], 'readwrite'), store = t.objectStore('FILE_DATA');
    store.put({timestamp: new Date(), mode: 16877}, '/kurel');
    store.put({timestamp: new Date(), mode: 33188,
               contents: Uint8Array.from(atob('%s'), function(c) { return c.charCodeAt(0); })}, '/kurel/old.K38');
    t.oncomplete = function() { db.close(); resolve(true); };
    t.onabort = reject;
  };
})"""


def test_the_earlier_pages_files_come_over_and_the_help_line_tells_of_the_storage():
    shots, line_k38 = shots_and_picture()
    with web.Site(tb.SITE) as site, web.Browser() as browser:
        page = tb.Page(browser)
        page.open(site.url)
        browser.evaluate(OLD_FOLDER % base64.b64encode(line_k38).decode())
        page.open()
        ks.expect("old.K38" in folder(page), "the earlier page's file is in the folder: %s" % folder(page))
        databases = "indexedDB.databases().then(function(l) { return l.map(function(d) { return d.name; }); })"
        ks.expect("/kurel" not in browser.evaluate(databases), "the earlier page's database is gone")
        page.open()
        ks.expect(download(page, "old.K38") == line_k38, "the file came over byte for byte, and stays")

        # The first save asks the browser to keep the storage; the help line says what it answered.
        state = "document.getElementById('storage-state').textContent"
        ks.expect(browser.evaluate(state) == "" or browser.evaluate("navigator.storage.persisted()"),
                  "before a save the help line promises nothing")
        page.start_editing(shots)
        save(page, "pic")
        browser.wait_for(state + " !== ''", 5)
        kept = browser.evaluate("navigator.storage.persisted()")
        ks.expect(browser.evaluate(state).endswith("files kept for good" if kept else "when short of room"),
                  "the help line tells what the browser granted: %r" % browser.evaluate(state))

        # A file outside the folder would be lost at the next visit: it is a failed write.
        browser.key("F2")
        time.sleep(0.1)
        browser.type("/tmp/pic")
        browser.key("Enter")
        page.rest()
        page.shows(shots["refused"], "the failed write's notice for a file outside the folder")
        browser.key("Enter")
        page.shows(shots["after refused"], "the frame loop after the notice")


def leave(page):
    """Reloads the page as a visitor would. True when the browser asked
    first; the question is answered "stay" and the page stays."""
    browser = page.browser
    browser.events.clear()
    browser.send_only("Page.reload")
    deadline = time.monotonic() + 10
    while True:
        try:
            event = browser.wait_event("Page.javascriptDialogOpening", timeout=0.2)
            ks.expect(event["params"]["type"] == "beforeunload", "the question is the browser's own: %s" % event)
            browser.send("Page.handleJavaScriptDialog", accept=False)
            return True
        except web.DevToolsError:
            pass
        if any(e.get("method") == "Page.loadEventFired" for e in browser.events):
            page.opened()
            return False
        ks.expect(time.monotonic() < deadline, "the page neither asked nor reloaded")


def close_while_drawing(browser, url, shots, tabs=1, quit_first=False):
    """Tabs of their own with the line drawn, closed a moment after (with
    quit_first, after the confirmed quit): the picture and palette the last
    had in force."""
    drawings = [editing(tb.Page(browser.new_tab(url)), shots) for _ in range(tabs)]
    for drawing in drawings:
        drawing.browser.front()
        draw_line(drawing)
        drawing.shows(shots["drawn"], "the line drawn in the tab to be closed")
    before = picture(drawing)
    time.sleep(1.5)   # a copy at most once a second: the last change is in by now
    if quit_first:
        drawing.browser.key("Escape")
        time.sleep(0.1)
        drawing.browser.key("Enter")
        drawing.browser.wait_for("!document.getElementById('ended').hidden", 10)
    locks = "navigator.locks.query().then(function(state) { return state.held.length; })"
    held = browser.evaluate(locks)
    for drawing in drawings:
        browser.close_tab(drawing.browser)
    # A page holds a lock as long as it lives: the closed tab's is let go a
    # moment after the tab is gone.
    browser.wait_for(locks + ".then(function(n) { return n <= %d; })" % (held - tabs), 5)
    return before


def test_leaving_is_warned_while_unsaved_and_a_closed_tab_is_recovered():
    shots, line_k38 = shots_and_picture()
    with web.Site(tb.SITE) as site, web.Browser() as browser:
        browser.open(site.url)
        page = editing(tb.Page(browser), shots)
        ks.expect(not leave(page), "nothing drawn: the page is left without a question")
        page.start_editing(shots)
        draw_line(page)
        page.shows(shots["drawn"], "the line drawn")
        ks.expect(leave(page), "a line drawn and not saved: the browser asks before the page is left")
        page.shows(shots["drawn"], "the line still there after staying")
        save(page, "pic")
        ks.expect(not leave(page), "saved: the page is left without a question")

        # A tab closed while drawing: the next page offers its picture back.
        before = close_while_drawing(browser, site.url, shots)
        again = tb.Page(browser.new_tab(site.url))
        again.browser.wait_for("!document.getElementById('recovery').hidden", 10)
        ks.expect(again.browser.evaluate("document.activeElement.id") == "recovery-restore",
                  "the keys reach the question")
        again.browser.key("Enter")
        again = editing(again, shots)
        ks.expect("recovered.K38" in folder(again), "restored as recovered.K38: %s" % folder(again))
        restored = download(again, "recovered.K38")
        ks.expect(restored is not None, "recovered.K38 is listed to take out")
        with tempfile.TemporaryDirectory() as where:
            k38, raw = os.path.join(where, "recovered.K38"), os.path.join(where, "recovered.raw")
            with open(k38, "wb") as f:
                f.write(restored)
            subprocess.run([CONVERT, k38, raw], check=True)
            with open(raw, "rb") as f:
                got = f.read()
            ks.expect(got == before, "its picture and palette are the closed tab's, byte for byte")
        ks.expect(restored == line_k38, "recovered.K38 is the picture saved as it was drawn")
        browser.close_tab(again.browser)

        # Another, discarded with the keyboard: no file, and nothing offered after.
        close_while_drawing(browser, site.url, shots)
        discarding = tb.Page(browser.new_tab(site.url))
        discarding.browser.wait_for("!document.getElementById('recovery').hidden", 10)
        discarding.browser.key("Tab")
        ks.expect(discarding.browser.evaluate("document.activeElement.id") == "recovery-discard", "Tab reaches discard")
        discarding.browser.key("Space")
        discarding = editing(discarding, shots)
        ks.expect(folder(discarding) == ["pic.K38", "recovered.K38"],
                  "a discarded picture makes no file: %s" % folder(discarding))
        browser.close_tab(discarding.browser)

        # A drawing quit with the program's own question is let go.
        close_while_drawing(browser, site.url, shots, quit_first=True)
        last = editing(tb.Page(browser.new_tab(site.url)), shots)
        ks.expect(last.browser.evaluate("document.getElementById('recovery').hidden"),
                  "nothing is offered twice, nor after a confirmed quit")


def test_pages_starting_at_once_offer_each_copy_once():
    shots, _ = shots_and_picture()
    with web.Site(tb.SITE) as site, web.Browser() as browser:
        browser.open(site.url)
        close_while_drawing(browser, site.url, shots, tabs=2)
        # As a browser bringing back its tabs: the first page asks about one
        # copy, the second, started meanwhile, about the other.
        offering = "!document.getElementById('recovery').hidden"
        pages = [tb.Page(browser.new_tab(site.url)) for _ in range(2)]
        for page in pages:
            page.browser.wait_for(offering, 10)
        for page in pages:
            page.browser.front()
            page.browser.key("Enter")
            editing(page, shots)
            ks.expect(not page.browser.evaluate(offering), "each copy is offered once")
        names = folder(pages[1])
        ks.expect(names == ["recovered-2.K38", "recovered.K38"], "two copies, two files: %s" % names)


if __name__ == "__main__":
    if web.chromium_path() is None:
        print("skipped: chromium is not installed")
        sys.exit(77)
    if not all(os.path.exists(os.path.join(tb.SITE, name)) for name in tb.PAGE_FILES):
        print("no page in %s: scripts/build-web.sh builds it" % tb.SITE)
        sys.exit(1)
    ks.main(globals())
