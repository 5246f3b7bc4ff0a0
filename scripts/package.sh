#!/usr/bin/env bash
# Installs what is missing, builds the programs for the Debian package in a
# build folder of their own (build-package/, or the folder given) and makes
# the package there with CPack: build-package/kurel_<version>_<arch>.deb.
#
#   scripts/package.sh [BUILD_DIR]
#
# The compiler and linker flags are Debian's own (dpkg-buildflags, with all
# the hardening), and the converter links the shared libraries, as Debian
# asks: this build is kept apart from build/, whose converter is static.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-package}")
# The build and the packaging tools (dpkg-dev, fakeroot, lintian, ...), as run.sh.
"$root/scripts/install-deps.sh"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKUREL_PACKAGE=ON \
  -DKUREL_TESTS=OFF -DKUREL_BENCH=OFF -DKUREL_FUZZ=OFF -DKUREL_SANITIZE=OFF
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
(cd "$build" && cpack -G DEB)
ls "$build"/kurel_*.deb
