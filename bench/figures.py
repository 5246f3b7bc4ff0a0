#!/usr/bin/env python3
"""Every speed figure of the program as a ratio beside its goal, in one run.

    bench/figures.py BUILD_DIR [--repetitions N] [--rounds N] [--against KUREL_HEADLESS]
                     [--shared-build DIR]

BUILD_DIR holds a Release build: the benchmark programs, kurel-headless,
kurel-convert and the data file (bench/run.sh makes it and calls this).

- Page-copy figures: a benchmark's median time over the median time of one
  64000-byte memcpy measured in the same program. Repetitions of all the
  benchmarks of a program are interleaved at random, so the machine's noise
  falls on them alike.
- Pillow's figures: Pillow's median time for the same picture (encoding the
  same pixels, decoding the very file our reader decodes) over ours.
- The idle frame rate of kurel-headless: a script that waits 100000 frames,
  run as whole processes; with --against, another kurel-headless (say the
  program before a change) runs in turn with it and the ratio is theirs over
  ours; without, the ratio is to 4.3 s, what the frame loop took before the
  panel was kept.
- kurel-convert against ImageMagick and /bin/true: bench/convert_startup.sh,
  with the sizes of the PNGs beside ImageMagick's; with --shared-build, once
  more for the converter of that build (linked as the Debian package links it).
- The timelapse of 10000 changes: its log against its 32 MiB, the GIF
  written against ImageMagick's convert, its size beside gifsicle -O3's
  (bench/timelapse_figures.py).

The spread behind each median is given as [lowest..highest].
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from timelapse_figures import timelapse_figures

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
IDLE_FRAMES = 100000
IDLE_SECONDS_BEFORE = 4.3


def benchmark_times(program, repetitions, extra=()):
    """Per-iteration seconds of every repetition of every benchmark, by name."""
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=%d" % repetitions,
                          "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1", *extra],
                         check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("run_type") == "iteration":
            times.setdefault(run["run_name"], []).append(run["real_time"] * scale[run["time_unit"]])
    return times


def spread(values, unit=1e-6, suffix="us"):
    return "%.1f %s [%.1f..%.1f]" % (statistics.median(values) / unit, suffix, min(values) / unit, max(values) / unit)


def line(figure, ratio, goal, met, details):
    print("%-52s %8.2f   goal %-12s %-4s %s" % (figure, ratio, goal, "ok" if met else "MISS", details))


def page_copies(times, name):
    copy = statistics.median(times["BM_page_memcpy"])
    return statistics.median(times[name]) / copy, "%s, memcpy %s" % (spread(times[name]), spread(times["BM_page_memcpy"]))


def frame_figures(build, repetitions):
    times = benchmark_times(os.path.join(build, "bench", "bench_frame"), repetitions)
    ratio, details = page_copies(times, "BM_main_loop_frame/panel:1")
    line("idle main-loop frame with the panel, in memcpys", ratio, "at most 8", ratio <= 8, details)
    ratio, details = page_copies(times, "BM_main_loop_frame/panel:0")
    line("idle main-loop frame, panel hidden, in memcpys", ratio, "-", True, details)


def tool_figures(build, repetitions):
    times = benchmark_times(os.path.join(build, "bench", "bench_tools"), repetitions,
                            ["--benchmark_filter=memcpy|line_across"])
    ratio, details = page_copies(times, "BM_aa_line_across_the_page")
    line("anti-aliased line across the page, in memcpys", ratio, "at most 20", ratio <= 20, details)
    ratio, details = page_copies(times, "BM_line_across_the_page")
    line("plain line across the page, in memcpys", ratio, "-", True, details)


def format_figures(build, repetitions, rounds):
    with tempfile.TemporaryDirectory(prefix="kurel-figures-") as pictures:
        times = benchmark_times(os.path.join(build, "bench", "bench_formats"), repetitions,
                                ["--pictures=" + pictures])
        pillow = {}
        try:
            out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "formats_pillow.py"), pictures, "flat",
                                  "busy", "--rounds", str(rounds)], check=True, capture_output=True, text=True).stdout
            for row in out.split("\n"):
                if row:
                    op, name, median, low, high = row.split()
                    pillow[op, name] = (float(median), float(low), float(high))
        except (OSError, subprocess.CalledProcessError) as error:
            print("Pillow timings unavailable (is python3-pil installed?): %s" % error)
    ratio, details = page_copies(times, "BM_write_k38/1")
    line("K38 write of a noise picture, in memcpys", ratio, "at most 50", ratio <= 50, details)
    ratio, details = page_copies(times, "BM_write_k38/0")
    line("K38 write of a flat picture, in memcpys", ratio, "-", True, details)
    for op, label, ours_name in (("pcx_write", "PCX encode", "BM_write_pcx"), ("pcx_read", "PCX decode", "BM_read_pcx")):
        for arg, picture, what in (("1", "busy", "noise"), ("0", "flat", "flat")):
            if (op, picture) not in pillow:
                continue
            median, low, high = pillow[op, picture]
            ours = times["%s/%s" % (ours_name, arg)]
            ratio = median / statistics.median(ours)
            line("%s, Pillow's time / ours, %s" % (label, what), ratio, "at least 5", ratio >= 5,
                 "ours %s, Pillow %.1f us [%.1f..%.1f]" % (spread(ours), median * 1e6, low * 1e6, high * 1e6))


def idle_run(headless, folder, script):
    start = time.perf_counter()
    subprocess.run([headless, script], cwd=folder, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def headless_figures(build, against, runs):
    headless = os.path.join(build, "src", "kurel-headless")
    with tempfile.TemporaryDirectory(prefix="kurel-idle-") as folder:
        shutil.copyfile(os.path.join(build, "data", "kurel380.dat"), os.path.join(folder, "kurel380.dat"))
        script = os.path.join(folder, "idle.txt")
        with open(script, "w") as f:
            f.write("key enter\nkey enter\nwait %d\nkey esc\nkey enter\n" % IDLE_FRAMES)
        ours, theirs = [], []
        for _ in range(runs):
            ours.append(idle_run(headless, folder, script))
            if against:
                theirs.append(idle_run(against, folder, script))
    before = statistics.median(theirs) if against else IDLE_SECONDS_BEFORE
    ratio = before / statistics.median(ours)
    if against:
        details = "ours %s, %s %s" % (spread(ours, 1, "s"), against, spread(theirs, 1, "s"))
    else:
        details = "ours %s (%.0f frames a second), before: %.1f s" % (spread(ours, 1, "s"),
                                                                      IDLE_FRAMES / statistics.median(ours), before)
    line("kurel-headless idle frames a second, ours / before", ratio, "at least 2.5", ratio >= 2.5, details)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--rounds", type=int, default=15, help="rounds of the Pillow and converter timings")
    parser.add_argument("--against", help="another kurel-headless to time the idle loop against")
    parser.add_argument("--shared-build", help="a build whose kurel-convert links the shared libraries")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    print("%-52s %8s   %-17s %-4s %s" % ("figure", "ratio", "goal", "", "medians [lowest..highest]"))
    frame_figures(build, args.repetitions)
    tool_figures(build, args.repetitions)
    format_figures(build, args.repetitions, args.rounds)
    headless_figures(build, args.against, 5)
    timelapse_figures(build)
    sys.stdout.flush()
    converter = os.path.join(HERE, "convert_startup.sh")
    if os.path.exists(converter):
        for folder in (build, args.shared_build):
            if folder:
                subprocess.run([converter, os.path.abspath(folder), str(max(15, args.rounds))], check=True)


if __name__ == "__main__":
    main()
