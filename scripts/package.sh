#!/usr/bin/env bash
# Builds the Debian package of ZorW (ZorW, ZorWSet, ZorWEdit, zorw-batch, the table browser
# zorw-kvadra, the distribution tree with its outside programs) from the build tree `build` (made here
# when missing) and prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZORW_BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake "$build" >/dev/null
targets=(ZorW ZorWSet ZorWEdit zorw-batch zorw_man_page)
targets+=(zorw-kvadra)
nice cmake --build "$build" -j2 --target "${targets[@]}"
rm -f "$build"/zorw_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
find "$build" -maxdepth 1 -name 'zorw_*.deb' | head -1
