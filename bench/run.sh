#!/usr/bin/env bash
# Builds the program in Release (in build-bench, or the folder given) and
# prints every speed figure as a ratio beside its goal, measured in one run:
# the Google Benchmark programs, Pillow on the very same pictures, the idle
# frame rate of kurel-headless, kurel-convert against ImageMagick, and the
# timelapse's GIF against ImageMagick and gifsicle.
#
#   bench/run.sh [BUILD_DIR] [-- FIGURES-OPTION...]     (see bench/figures.py)
set -euo pipefail
cd "$(dirname "$0")/.."
build="build-bench"
if [[ $# -gt 0 && "$1" != "--" ]]; then
  build="$1"
  shift
fi
[[ "${1:-}" == "--" ]] && shift
mkdir -p "$build"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKUREL_TESTS=OFF -DKUREL_WINDOW=OFF &&
       cmake --build "$build" -j8 --target bench_frame bench_formats bench_tools bench_timelapse kurel-headless kurel-convert \
         kurel380_dat; } >"$build/bench-build.log" 2>&1; then
  cat "$build/bench-build.log"
  exit 1
fi
exec /usr/bin/python3 bench/figures.py "$build" "$@"
