#!/usr/bin/env bash
# Installs what is missing, builds everything `cmake --install build` installs,
# and starts kurel in the folder this script was run from: the pictures it
# saves land there, not in the build tree. Arguments go to kurel.
set -euo pipefail
start_folder=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUREL_TESTS=OFF -DKUREL_BENCH=OFF
cmake --build "$root/build" -j"$(nproc)"
cd "$start_folder"
exec "$root/build/src/kurel" "$@"
