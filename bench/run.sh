#!/usr/bin/env bash
# Builds the program in Release (in build-bench, or the folder given) and
# prints every speed figure as a ratio beside its goal, measured in one run:
# the Google Benchmark programs, Pillow on the very same pictures, the idle
# frame rate of kurel-headless, kurel-convert against ImageMagick (as built
# here, statically linked, and as the Debian package links it), and the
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
# The converter once more as the Debian package links it (shared libraries),
# for its start-up figures beside the static one's.
if ! { cmake -S . -B "$build-shared" -DCMAKE_BUILD_TYPE=Release -DKUREL_PACKAGE=ON -DKUREL_TESTS=OFF \
         -DKUREL_BENCH=OFF -DKUREL_WINDOW=OFF &&
       cmake --build "$build-shared" -j8 --target kurel-convert kurel380_dat; } >"$build/bench-build-shared.log" 2>&1; then
  cat "$build/bench-build-shared.log"
  exit 1
fi
exec /usr/bin/python3 bench/figures.py "$build" --shared-build "$build-shared" "$@"
