#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang-14 (ASan/UBSan) in build-fuzz,
# makes the seed corpus with our own writers, and runs every harness for a
# bounded time (KUREL_FUZZ_SECONDS, default 20). Any finding fails the run;
# its input is kept in build-fuzz/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${KUREL_FUZZ_SECONDS:-20}"
build=build-fuzz
mkdir -p "$build"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DKUREL_FUZZ=ON -DKUREL_WINDOW=OFF -DKUREL_TESTS=OFF \
  -DKUREL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target fuzz_all
out="$build/fuzz"
rm -rf "$out/seeds"
mkdir -p "$out/artifacts"
"$out/make_fuzz_seeds" "$out/seeds"
# The PNG files the decoders once disagreed on.
for h in fuzz_png fuzz_png_stb; do cp tests/png_decoders/found/*.png "$out/seeds/$h/"; done
harnesses=(fuzz_raw fuzz_kr3 fuzz_k38 fuzz_bit fuzz_pcx fuzz_bmp fuzz_palette fuzz_png fuzz_png_stb fuzz_gif fuzz_gif_stb
           fuzz_palette_formats)
failed=0
for h in "${harnesses[@]}"; do
  mkdir -p "$out/corpus/$h"
  echo "fuzzing $h for ${seconds}s"
  if ! "$out/$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
       -artifact_prefix="$out/artifacts/$h-" -print_final_stats=0 \
       "$out/corpus/$h" "$out/seeds/$h" > "$out/$h.log" 2>&1; then
    echo "FINDING in $h:"; tail -40 "$out/$h.log"
    failed=$((failed + 1))
  else
    grep -E '^#[0-9]+.*DONE' "$out/$h.log" | tail -1 || true
  fi
done
passed=$(( ${#harnesses[@]} - failed ))
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
