#!/usr/bin/env bash
# Installs what is missing, builds ZorW and runs every test: a GCC build, then a clang build with
# AddressSanitizer + UndefinedBehaviorSanitizer, then each libFuzzer target for a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== GCC build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== clang AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZORW_SANITIZE=ON -DZORW_FUZZ=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

echo "== fuzz targets"
fuzz_seconds=${ZORW_FUZZ_SECONDS:-30}
artifacts=build-asan/fuzz-artifacts
mkdir -p "$artifacts"
shopt -s nullglob
for target in build-asan/fuzz/*_fuzz; do
  corpus="fuzz/corpus/$(basename "$target")"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "-- $(basename "$target") for ${fuzz_seconds}s"
  "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$artifacts/" "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
echo "== all tests passed"
