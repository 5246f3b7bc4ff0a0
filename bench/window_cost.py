#!/usr/bin/env python3
"""What the window program costs: kurel under its own Xvfb server.

Prints the share of one core kurel takes in the welcome box (flames drawn
every frame), in the idle main loop and while the pointer moves over the
picture, and its peak resident memory, once with the renderer kurel
chooses itself and once with the OpenGL renderer forced
(SDL_RENDER_DRIVER=opengl). Not a test: nothing here is timed by ctest.

    bench/window_cost.py [--kurel build/src/kurel] [--data build/data/kurel380.dat] [--seconds 5]
                         [--screen 1280x1024] [-- KUREL-OPTION...]

The screen's size matters for --fullscreen: the picture is scaled to all
of it (bench/window_cost.py --screen 2560x1600 -- --fullscreen).

Needs Xvfb and xdotool; openbox, where installed, manages the windows, as
fullscreen needs a window manager. Figures of one run; a busy machine
raises them.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "xvfb"))
import xvfb_server  # noqa: E402
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of the process so far, in seconds."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def status_field(pid, name):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(name + ":"):
                return line.split()[1]
    return "?"


def core_share(pid, seconds, during=None):
    """Percent of one core used over the next seconds; during() runs meanwhile."""
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    if during is not None:
        during()
    remaining = seconds - (time.monotonic() - start)
    if remaining > 0:
        time.sleep(remaining)
    return 100 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def measure(kurel, options, data, seconds, env):
    folder = tempfile.mkdtemp(prefix="kurel-cost-")
    shutil.copy(data, os.path.join(folder, "kurel380.dat"))
    program = subprocess.Popen([kurel, *options], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        def xdotool(*args):
            return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                                  check=True, timeout=60).stdout

        window = xdotool("search", "--sync", "--onlyvisible", "--name", "Kurel").split()[0]
        xdotool("windowfocus", "--sync", window)
        xdotool("mousemove", "--window", window, "0", "0")
        time.sleep(1.5)   # the splash has faded in and the welcome box runs
        figures = {"welcome box": core_share(program.pid, seconds)}
        xdotool("key", "Return")
        time.sleep(1)
        xdotool("key", "Return")
        time.sleep(1)
        figures["idle main loop"] = core_share(program.pid, seconds)

        # The pointer sweeps to and fro over the picture, 100 moves a second.
        moves = []
        steps = int(seconds * 100)
        for i in range(steps):
            x = 100 + (i * 7) % 700
            moves += ["mousemove", "--window", window, str(x), str(100 + (i * 3) % 300), "sleep", "0.01"]
        figures["pointer moving"] = core_share(program.pid, seconds, lambda: xdotool(*moves))
        figures["peak memory"] = int(status_field(program.pid, "VmHWM")) / 1024
        figures["threads"] = int(status_field(program.pid, "Threads"))
        xdotool("key", "Escape")
        time.sleep(0.5)
        xdotool("key", "Return")
        program.wait(timeout=20)
        return figures
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kurel", default=os.path.join(ROOT, "build", "src", "kurel"))
    parser.add_argument("--data", default=os.path.join(ROOT, "build", "data", "kurel380.dat"))
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--screen", default="1280x1024", help="the X server's screen, WIDTHxHEIGHT")
    parser.add_argument("options", nargs="*", help="options for kurel (after --), e.g. --scaling nearest")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(tool + " is not installed")

    screen = tuple(int(side) for side in args.screen.split("x"))
    server, display = xvfb_server.start_xvfb(screen)
    if server is None:
        sys.exit(display)
    manager = None
    home = tempfile.mkdtemp(prefix="kurel-cost-home-")
    try:
        if shutil.which("openbox"):
            manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=display, HOME=home),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)
        base = {k: v for k, v in os.environ.items()
                if k not in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION")}
        base.update(DISPLAY=display, SDL_AUDIODRIVER="dummy")
        runs = [("kurel's choice", base), ("OpenGL forced", dict(base, SDL_RENDER_DRIVER="opengl"))]
        results = [(name, measure(args.kurel, args.options, args.data, args.seconds, env)) for name, env in runs]
    finally:
        if manager is not None:
            manager.terminate()
            manager.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)

    print("%-16s %14s %15s %15s %12s %8s" % ("renderer", "welcome box", "idle main loop", "pointer moving",
                                             "peak memory", "threads"))
    for name, f in results:
        print("%-16s %13.1f%% %14.1f%% %14.1f%% %9.1f MB %8d" % (
            name, f["welcome box"], f["idle main loop"], f["pointer moving"], f["peak memory"], f["threads"]))
    print("(shares of one core over %.0f s each; screen %s%s; options: %s)" % (
        args.seconds, args.screen, ", openbox" if manager is not None else "", " ".join(args.options) or "none"))


if __name__ == "__main__":
    main()
