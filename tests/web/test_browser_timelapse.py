"""The timelapse in the browser: a line drawn, undone and redone, then
Ctrl+T. The page writes timelapse.gif into its folder, shows the notice
kurel-headless shows, and offers the file among those it takes out; read by
Pillow, its frames are those of kurel-headless's timelapse.gif for the same
actions (the page's GIF encoder against cgif).

Environment and skipping as tests/web/test_browser.py, whose page helpers
this test drives.
"""

import base64
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "gif_writer"))
import gif_check as gc  # noqa: E402
import test_browser as tb  # noqa: E402  (exits 77 where python3-websocket is missing)

ks, web = tb.ks, tb.web


def reference():
    run = ks.run(ks.READY + tb.POINTER_AT_REST + "shot ready.raw\n" + tb.DRAW_LINE + tb.POINTER_AT_REST +
                 "shot drawn.raw\nkey 26\nwait 3\nshot undone.raw\nkey 25\nwait 3\nshot redone.raw\n"
                 "key 20\n" + tb.NOTICE + "shot made.raw\nkey enter\nwait 4\n" + ks.QUIT + "wait 200\n")
    ks.expect(run.code == 0 and run.exists("timelapse.gif"), "the headless run writes timelapse.gif", run)
    shots = {name: run.raw_shot(name + ".raw") for name in ("ready", "drawn", "undone", "redone", "made")}
    shots["welcome"] = ks.run("wait 140\nshot welcome.raw\n").raw_shot("welcome.raw")
    return shots, run.path("timelapse.gif")


def test_ctrl_t_writes_the_timelapse_into_the_page_folder():
    shots, headless_gif = reference()
    with web.Site(tb.SITE) as site, web.Browser() as browser:
        page = tb.Page(browser)
        page.open(site.url)
        page.start_editing(shots)
        tb.draw_line_undo_redo(browser, page, shots)
        browser.ctrl("t")
        page.shows(shots["made"], "the notice \"timelapse [timelapse.gif] created\"")
        browser.key("Enter")
        # A file is stored before its notice comes: timelapse.gif is in the folder.
        ks.expect("timelapse.gif" in browser.evaluate("Module.kurelFolder()"), "timelapse.gif is in the folder")
        out = browser.evaluate("kurelTest.download('timelapse.gif')")
        ks.expect(out["bytes"] is not None, "take files out lists timelapse.gif: %s" % out["names"])
        page_gif = os.path.join(os.path.dirname(headless_gif), "page.gif")
        with open(page_gif, "wb") as f:
            f.write(base64.b64decode(out["bytes"]))
    ours, info, size = gc.pillow_frames(page_gif)
    theirs, their_info, their_size = gc.pillow_frames(headless_gif)
    ks.expect((size, info.get("loop")) == (their_size, their_info.get("loop")) == ((320, 200), 0),
              "320x200, looping forever, as kurel-headless's")
    ks.expect(len(ours) == len(theirs) == 4, "the first frame and three changes: %d, %d" % (len(ours), len(theirs)))
    ks.expect(ours == theirs, "every frame and its time as kurel-headless's")
    _, err, code, _ = gc.gifsicle_info(page_gif)
    ks.expect(code == 0 and err == "", "gifsicle reads the page's GIF without a word: %r" % err)


if __name__ == "__main__":
    if web.chromium_path() is None:
        print("skipped: chromium is not installed")
        sys.exit(77)
    ks.main(globals())
