#!/usr/bin/env bash
# Times kurel-convert as whole processes beside ImageMagick's convert and
# /bin/true: PCX to PNG and PNG to PCX of the splash picture, and --help.
# The commands run in turn, round after round, so that the machine's noise
# falls on all of them alike; each figure is the median of the rounds.
#
#   bench/convert_startup.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 31)
#
# Prints one line a figure: the ratio, its goal, and the medians and the
# spread (25th to 75th percentile) of the times behind it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rounds="${2:-31}"
exec /usr/bin/python3 - "$build" "$rounds" <<'PY'
import os
import shutil
import statistics
import sys
import tempfile
import time

build, rounds = sys.argv[1], max(15, int(sys.argv[2]))
ours = os.path.abspath(os.path.join(build, "src", "kurel-convert"))
splash = os.path.abspath(os.path.join(build, "data", "kurel380.dat"))
magick = "/usr/bin/convert"
for path in (ours, splash, magick):
    if not os.path.exists(path):
        sys.exit("missing " + path)


def run(argv):
    """Wall time of one whole process, output thrown away."""
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    if status != 0:
        sys.exit("failed: " + " ".join(argv))
    return elapsed / 1e6


with tempfile.TemporaryDirectory() as tmp:
    os.chdir(tmp)
    shutil.copyfile(splash, "splash.raw")
    run([ours, "splash.raw", "in.pcx"])
    run([ours, "splash.raw", "in.png"])
    commands = {
        "ours pcx->png": [ours, "in.pcx", "out.png"],
        "magick pcx->png": [magick, "in.pcx", "magick.png"],
        "ours png->pcx": [ours, "in.png", "out.pcx"],
        "magick png->pcx": [magick, "in.png", "magick.pcx"],
        "ours --help": [ours, "--help"],
        "true": ["/bin/true"],
    }
    for argv in commands.values():   # warm the caches once
        run(argv)
    times = {name: [] for name in commands}
    for _ in range(rounds):
        for name, argv in commands.items():
            times[name].append(run(argv))


def summary(name):
    t = sorted(times[name])
    q = statistics.quantiles(t, n=4)
    return statistics.median(t), "%.2f ms [%.2f..%.2f]" % (statistics.median(t), q[0], q[2])


print("kurel-convert, whole processes, medians of %d alternating rounds" % rounds)
for label, a, b, goal in (("PCX to PNG, kurel-convert / convert", "ours pcx->png", "magick pcx->png", "at most 0.1"),
                          ("PNG to PCX, kurel-convert / convert", "ours png->pcx", "magick png->pcx", "at most 0.1"),
                          ("--help, kurel-convert / /bin/true", "ours --help", "true", "at most 1.5")):
    ma, sa = summary(a)
    mb, sb = summary(b)
    print("%-38s %6.3f   goal %-12s  (%s / %s)" % (label, ma / mb, goal, sa, sb))
PY
