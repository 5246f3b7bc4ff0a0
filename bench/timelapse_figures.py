"""The timelapse's figures, for bench/figures.py: bench_timelapse logs 10000
changes of a long drawing and writes their GIFs; ImageMagick's convert makes
the same animation (the same frames, 0.1 s each and the last 2 s, looping,
each frame cut to what changed) from the frames of the first PART changes,
timed in the same run, and gifsicle -O3 optimizes the GIF of all of them,
whose size is printed beside ours.

    bench/timelapse_figures.py BUILD_DIR [--part N]

convert keeps every frame in memory at 16 bits a channel (half a gigabyte
for 1000 frames), so it gets the first PART frames, not all 10000.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024


def line(figure, ratio, goal, met, details):
    print("%-52s %8.2f   goal %-12s %-4s %s" % (figure, ratio, goal, "ok" if met else "MISS", details))


def timelapse_figures(build, part=500, rounds=5):
    program = os.path.join(build, "bench", "bench_timelapse")
    with tempfile.TemporaryDirectory(prefix="kurel-timelapse-") as folder:
        out = subprocess.run([program, "10000", str(part), str(rounds)], cwd=folder, check=True,
                             capture_output=True, text=True).stdout
        got = json.loads(out)
        ratio = got["log_bytes"] / got["budget"]
        line("timelapse log of %d changes, of its 32 MiB" % got["changes"], ratio, "at most 1", ratio <= 1,
             "%.1f MiB, %d frames kept, thinned %d times" % (got["log_bytes"] / MIB, got["kept"], got["thinnings"]))
        frames = got["part_frames"]
        start = time.perf_counter()
        subprocess.run(["convert", "-size", "320x200", "-depth", "8", "-delay", "10",
                        "rgb:part.rgb[0-%d]" % (frames - 2), "-delay", "200", "rgb:part.rgb[%d]" % (frames - 1),
                        "-loop", "0", "-layers", "OptimizeFrame", "convert.gif"], cwd=folder, check=True)
        convert_seconds = time.perf_counter() - start
        ratio = convert_seconds / got["part_seconds"]
        line("timelapse GIF of %d frames, convert's time / ours" % frames, ratio, "at least 10", ratio >= 10,
             "ours %.3f s (median of %d), convert %.1f s; %d bytes, convert's %d" % (
                 got["part_seconds"], rounds, convert_seconds, os.path.getsize(os.path.join(folder, "part.gif")),
                 os.path.getsize(os.path.join(folder, "convert.gif"))))
        subprocess.run(["gifsicle", "-O3", "--no-warnings", "all.gif", "-o", "all-o3.gif"], cwd=folder, check=True)
        ours = os.path.getsize(os.path.join(folder, "all.gif"))
        optimized = os.path.getsize(os.path.join(folder, "all-o3.gif"))
        line("timelapse GIF of %d frames, our size / gifsicle -O3's" % got["all_frames"], ours / optimized, "-", True,
             "ours %.2f MB written in %.2f s, gifsicle -O3 %.2f MB" % (ours / 1e6, got["all_seconds"],
                                                                     optimized / 1e6))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--part", type=int, default=500, help="frames convert makes the animation of")
    args = parser.parse_args()
    timelapse_figures(os.path.abspath(args.build), args.part)


if __name__ == "__main__":
    sys.exit(main())
