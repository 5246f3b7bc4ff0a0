"""GIF pictures in the browser: a GIF written by Pillow and a damaged one,
put in through the page's file chooser, open with F3 as in kurel-headless:
the same notices and screens (the page's stb_image decoder against giflib).

Environment and skipping as tests/web/test_browser.py, whose page helpers
this test drives.
"""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "gif_decoders"))
import gif_files  # noqa: E402
import test_browser as tb  # noqa: E402  (exits 77 where python3-websocket is missing)

ks, web = tb.ks, tb.web

FILES = {"art.gif": gif_files.pillow_cases()["Pillow interlaced"],
         "cut.gif": gif_files.damaged_cases()["cut in half"][0]}


def reference():
    run = ks.run(ks.READY + tb.POINTER_AT_REST + "shot ready.raw\nkey f3\nwait 3\ntype art.gif\nkey enter\n" +
                 tb.NOTICE + "shot gif_loaded.raw\nkey enter\nwait 4\nshot gif_opened.raw\nkey f3\nwait 3\n"
                 "type cut.gif\nkey enter\n" + tb.NOTICE + "shot cut_refused.raw\nkey enter\nwait 4\n"
                 "shot cut_after.raw\n" + ks.QUIT + "wait 200\n", files=FILES)
    ks.expect(run.code == 0, "the headless run opens the GIFs", run)
    shots = {name: run.raw_shot(name + ".raw")
             for name in ("ready", "gif_loaded", "gif_opened", "cut_refused", "cut_after")}
    shots["welcome"] = ks.run("wait 140\nshot welcome.raw\n").raw_shot("welcome.raw")
    ks.expect(shots["gif_opened"] == shots["cut_after"], "the damaged GIF changes nothing in kurel-headless")
    return shots


def test_gifs_put_in_open_as_in_kurel_headless():
    shots = reference()
    with web.Site(tb.SITE) as site, web.Browser() as browser:
        page = tb.Page(browser)
        page.open(site.url)
        page.start_editing(shots)
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for name, data in FILES.items():
                paths.append(os.path.join(folder, name))
                with open(paths[-1], "wb") as f:
                    f.write(data)
            browser.set_files("#files-in", paths)
            browser.wait_for("%r.every(function(n) { return Module.kurelFolder().includes(n); })" % list(FILES), 10)
        page.open_picture("art.gif", shots["gif_loaded"], shots["gif_opened"])
        page.open_picture("cut.gif", shots["cut_refused"], shots["cut_after"])


if __name__ == "__main__":
    if web.chromium_path() is None:
        print("skipped: chromium is not installed")
        sys.exit(77)
    ks.main(globals())
