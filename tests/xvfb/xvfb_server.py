"""An X server of one's own: Xvfb on a free display, for the window test and
the window's cost measurement (bench/window_cost.py)."""
import os
import select
import subprocess
import time


def start_xvfb(screen):
    """Xvfb with one screen of screen = (width, height) at 24 bits on a free
    display: returns the server and the display name, or None and the reason.
    -noreset: the server never starts itself again when its last client
    leaves, so a program started just then finds it answering."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen, "-nolisten", "tcp", "-noreset"],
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
        server.wait()
        return None, "Xvfb did not start"
    return server, ":" + number.decode().strip()
