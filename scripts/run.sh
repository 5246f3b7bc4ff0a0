#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in its data directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUREL_TESTS=OFF -DKUREL_BENCH=OFF
cmake --build build -j"$(nproc)" --target kurel kurel380_dat
cd build/data
exec ../src/kurel
