#!/usr/bin/env bash
# Builds the program for the browser: installs what is missing (Debian's
# emscripten, stb_image for reading PNG in place of libpng, Debian's npm for
# the page's GIF encoder, and what the native build of the data file needs),
# installs the npm packages the lockfile src/platform/web/package-lock.json
# pins (into BUILD_DIR/npm), draws kurel380.dat and the page's icons with a
# native build, configures with emcmake into build-web/ and leaves the page
# in build-web/site/ (index.html, kurel.js, kurel.wasm, kurel.data, the
# manifest, the icons and the service worker), which any static web server
# can serve.
#
#   scripts/build-web.sh [BUILD_DIR]     (default build-web)
#
# KUREL_DATA_FILE may name a kurel380.dat already drawn, and KUREL_WEB_ICONS
# the folder of the icons (icon-192.png, icon-512.png) already drawn; with
# both, no native build is made.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-web}"

packages=(emscripten libstb-dev cmake g++ make pkg-config libpng-dev libgif-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of node itself; Debian's is the package npm.
command -v npm > /dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# Debian's emscripten runs its JavaScript tools with node's Debian modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

data_file="${KUREL_DATA_FILE:-}"
icons="${KUREL_WEB_ICONS:-}"
if [ -z "$data_file" ] || [ -z "$icons" ]; then
  cmake -S . -B "$build_dir/native" -DCMAKE_BUILD_TYPE=Release -DKUREL_WINDOW=OFF -DKUREL_TESTS=OFF \
        -DKUREL_BENCH=OFF > /dev/null
  cmake --build "$build_dir/native" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target kurel380_dat kurel_web_icons \
        > /dev/null
  [ -n "$data_file" ] || data_file="$build_dir/native/data/kurel380.dat"
  [ -n "$icons" ] || icons="$build_dir/native/desktop/web"
fi
data_file="$(realpath "$data_file")"
icons="$(realpath "$icons")"

# The page's npm packages, exactly as the lockfile pins them.
mkdir -p "$build_dir/npm"
for f in package.json package-lock.json; do
  cmp -s "src/platform/web/$f" "$build_dir/npm/$f" || cp "src/platform/web/$f" "$build_dir/npm/$f"
done
gifenc="$build_dir/npm/node_modules/gifenc/dist/gifenc.js"
if [ ! -f "$gifenc" ] || [ "src/platform/web/package-lock.json" -nt "$gifenc" ]; then
  (cd "$build_dir/npm" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error > /dev/null)
  touch "$gifenc"
fi
gifenc="$(realpath "$gifenc")"

emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKUREL_DATA_FILE="$data_file" \
        -DKUREL_WEB_ICONS="$icons" -DKUREL_GIFENC_JS="$gifenc" > /dev/null
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "the page is in $build_dir/site/"
