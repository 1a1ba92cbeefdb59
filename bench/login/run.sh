#!/usr/bin/env bash
# Start benchmark: ZorW started offscreen on a demo data disk (drive D:) until its login dialog is
# shown and painted; prints, for each of ROUNDS starts and as the best of them, the milliseconds from
# the start of the process to its Qt application and to the login dialog. The program is ZorW's own
# start and command wiring (login_bench); the run ends when the dialog shows. Not part of the tests
# or CI.
#
# usage: bench/login/run.sh [build-dir]   (default: build; builds what it needs)
#   ZORW_BENCH_ROUNDS=n (default 10)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
rounds=${ZORW_BENCH_ROUNDS:-10}
nice cmake --build "$build" --target zorw-batch login_bench > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/src/programs/batch/zorw-batch" --drives "$work/drives" --today 15.05.2017 make-demo > /dev/null
export ZORW_DRIVES="$work/drives" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
best_app=999999 best_login=999999
for round in $(seq 1 "$rounds"); do
  out=$(ZORW_BENCH_START_NS=$(date +%s%N) "$build/tests/app/login_bench" d)
  app=$(sed -n 's/^application made: //p' <<< "$out" | cut -d' ' -f1)
  login=$(sed -n 's/^login dialog shown: //p' <<< "$out" | cut -d' ' -f1)
  [ -n "$login" ] || { echo "round $round: no login dialog" >&2; echo "$out" >&2; exit 1; }
  echo "round $round: application made $app ms, login dialog shown $login ms"
  best_app=$(awk -v a="$app" -v b="$best_app" 'BEGIN { print (a < b ? a : b) }')
  best_login=$(awk -v a="$login" -v b="$best_login" 'BEGIN { print (a < b ? a : b) }')
done
echo "best of $rounds: application made $best_app ms, login dialog shown $best_login ms"
