#!/usr/bin/env bash
# Installs what is missing, builds ZorW and runs every test: the format check, a GCC build with its
# tests, two workstations saving documents into a data disk on a GlusterFS volume (the GCC build's
# batch tool), the engine and batch tool built without Qt from the same compiler cache, the table
# engine's tests that run threads built with ThreadSanitizer, a clang build with AddressSanitizer +
# UndefinedBehaviorSanitizer (fuzz corpora replayed as tests), then each libFuzzer target for a short
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# One compiler cache for every configuration; paths below the source tree are hashed relative to it,
# so clean clones and other work trees share their objects.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Each stage's wall time is printed as it ends and summed up at the end (the README's CI figures).
stage_name="" stage_start=$SECONDS stage_times=""
stage() {
  if [ -n "$stage_name" ]; then
    stage_times+="$(printf '%6d s  %s' $((SECONDS - stage_start)) "$stage_name")"$'\n'
  fi
  stage_name="$1" stage_start=$SECONDS
  [ -z "$1" ] || echo "== $1"
}

stage "format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
bash scripts/check-headers.sh
bash scripts/check-layout.sh

stage "GCC build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

stage "shared data disk on GlusterFS"
bash scripts/gluster-test.sh build/src/programs/batch/zorw-batch

stage "a clerk's day on a virtual screen"
bash tests/scenario/clerk_day.sh build

stage "Debian package: built, installed and run"
bash scripts/package-test.sh

stage "build without the windows (engine and batch tool only)"
cmake -S . -B build-nogui -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORW_GUI=OFF "${launcher[@]}"
cmake --build build-nogui -j "$jobs"
ctest --test-dir build-nogui --output-on-failure -j "$jobs" --timeout 300

stage "clang ThreadSanitizer: the table engine's tests that run threads"
# The engine alone (no windows), and only the test programs of the table engine, whose code runs
# threads: the page writer and the background load of tables, the sort's and the summation's readers,
# the sort of large key lists, and operations by request side by side.
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORW_GUI=OFF \
  -DZORW_SANITIZE_THREAD=ON "${launcher[@]}"
cmake --build build-tsan -j "$jobs" --target tables_core_tests tables_engine_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/tables/tables_core_tests --gtest_brief=1
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/tables/tables_engine_tests --gtest_brief=1

stage "clang AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZORW_SANITIZE=ON -DZORW_FUZZ=ON "${launcher[@]}"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

stage "fuzz targets"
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
stage ""
printf "== stage times\n%s%6d s  in all\n" "$stage_times" "$SECONDS"
echo "== all tests passed"
