"""Headless Chromium driven through the DevTools protocol, for the browser
test: a static server on the loopback for the page, the browser in a fresh
profile (or in one kept from an earlier start), and the few commands the test
needs (evaluate, keys, pointer, reload, file chooser), in its first tab or in
more tabs of their own.

    with Site(directory) as site, Browser() as browser:
        browser.open(site.url)
        browser.evaluate("1 + 1")            # -> 2
        browser.key("Enter"); browser.type("pic")
        browser.mouse("mousePressed", 100, 50, "left")
        other = browser.new_tab(site.url)    # the same commands, in another tab

Chromium is Debian's (found on PATH); nothing is downloaded.
"""

import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

# The keys the test presses: DOM key, DOM code, Windows virtual key code.
KEYS = {
    "Enter": ("Enter", "Enter", 13),
    "Escape": ("Escape", "Escape", 27),
    "F2": ("F2", "F2", 113),
    "F3": ("F3", "F3", 114),
    "Tab": ("Tab", "Tab", 9),
    "Space": (" ", "Space", 32),
}


def chromium_path():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every reload fetches the page afresh.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class Site:
    """A static web server for directory on 127.0.0.1, on a free port."""

    def __init__(self, directory):
        handler = functools.partial(_QuietHandler, directory=directory)
        self.server = _Server(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class DevToolsError(RuntimeError):
    pass


class Tab:
    """One tab of the browser, through its own DevTools connection."""

    def __init__(self, target):
        self.target = target
        self.socket = websocket.create_connection(target["webSocketDebuggerUrl"], suppress_origin=True, timeout=60)
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")

    def close_connection(self):
        self.socket.close()

    def front(self):
        """Makes this the tab shown: a tab behind others gets its timers slowed down."""
        self.send("Page.bringToFront")

    def send_only(self, method, **params):
        """Sends a command without waiting for its answer (one that a dialog of the page holds up)."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self.next_id

    def send(self, method, **params):
        ident = self.send_only(method, **params)
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise DevToolsError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def wait_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            if time.monotonic() > deadline:
                raise DevToolsError("no " + method)
            self.socket.settimeout(max(0.05, deadline - time.monotonic()))
            try:
                self.events.append(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                pass
            finally:
                self.socket.settimeout(60)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10, interval=0.02):
        """Evaluates expression until it is true; returns the seconds it took."""
        start = time.monotonic()
        while not self.evaluate(expression):
            if time.monotonic() - start > timeout:
                raise DevToolsError("timed out waiting for " + expression)
            time.sleep(interval)
        return time.monotonic() - start

    def open(self, url):
        self.events.clear()
        self.send("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired")

    def reload(self):
        self.events.clear()
        self.send("Page.reload", ignoreCache=True)
        self.wait_event("Page.loadEventFired")

    def key(self, name, modifiers=0):
        key, code, virtual = KEYS[name]
        common = dict(key=key, code=code, windowsVirtualKeyCode=virtual, modifiers=modifiers)
        text = "\r" if name == "Enter" else None
        if text:
            self.send("Input.dispatchKeyEvent", type="keyDown", text=text, **common)
        else:
            self.send("Input.dispatchKeyEvent", type="rawKeyDown", **common)
        self.send("Input.dispatchKeyEvent", type="keyUp", **common)

    def ctrl(self, letter):
        """Ctrl and a letter key, as the keyboard gives it."""
        common = dict(key=letter, code="Key" + letter.upper(), windowsVirtualKeyCode=ord(letter.upper()), modifiers=2)
        self.send("Input.dispatchKeyEvent", type="rawKeyDown", **common)
        self.send("Input.dispatchKeyEvent", type="keyUp", **common)

    def type(self, text):
        for c in text:
            code = "Key" + c.upper() if c.isalpha() else ("Digit" + c if c.isdigit() else "")
            virtual = ord(c.upper()) if c.isalnum() else 0
            common = dict(key=c, code=code, windowsVirtualKeyCode=virtual)
            self.send("Input.dispatchKeyEvent", type="keyDown", text=c, **common)
            self.send("Input.dispatchKeyEvent", type="keyUp", **common)

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, buttons=buttons,
                  clickCount=1 if kind != "mouseMoved" else 0)

    def set_files(self, selector, paths):
        document = self.send("DOM.getDocument")
        node = self.send("DOM.querySelector", nodeId=document["root"]["nodeId"], selector=selector)
        self.send("DOM.setFileInputFiles", nodeId=node["nodeId"], files=list(paths))


class Browser(Tab):
    """Chromium with its first tab. With profile, the browser runs on that
    profile folder and leaves it for a later start; else on a fresh one,
    removed at the end."""

    def __init__(self, width=1280, height=800, profile=None):
        self.kept_profile = profile is not None
        self.profile = profile or tempfile.mkdtemp(prefix="kurel-chromium-")
        args = [chromium_path(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = None
        self.tabs = []

    def __enter__(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise DevToolsError("chromium did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())
        page = next(t for t in self.targets() if t["type"] == "page")
        Tab.__init__(self, page)
        return self

    def __exit__(self, *exc):
        for tab in self.tabs:
            tab.close_connection()
        if self.socket is not None:
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if not self.kept_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def targets(self):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as reply:
            return json.load(reply)

    def new_tab(self, url):
        """A second (third, ...) tab, opened on url once it has loaded."""
        target_id = self.send("Target.createTarget", url="about:blank")["targetId"]
        target = next(t for t in self.targets() if t["id"] == target_id)
        tab = Tab(target)
        self.tabs.append(tab)
        tab.open(url)
        return tab

    def close_tab(self, tab):
        """Closes a tab as its close button would."""
        tab.close_connection()
        self.tabs.remove(tab)
        self.send("Target.closeTarget", targetId=tab.target["id"])

