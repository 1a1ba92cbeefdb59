#!/usr/bin/env bash
# Document window benchmark: "Data" > "Obraty" opened offscreen over a month of ROWS movement rows
# (default 100,000; a demo disk of zorw-batch make-demo); prints the time from the command to the
# window shown and painted (the first opening, which builds the workstation's price list, apart), and
# the time of "Ulozeni dokladu" for a 5-item receipt and a 5-item issue, then the time to the window
# opened again with no save in between (the backup copy of the month current); best of ROUNDS. Afterwards
# the movement file passes sqlite3's integrity check and holds every saved document's rows. Not part
# of the tests or CI.
#
# usage: bench/doc-window/run.sh [build-dir]   (default: build; builds what it needs)
#   ZORW_BENCH_ROWS=n  ZORW_BENCH_ROUNDS=n (default 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
rows=${ZORW_BENCH_ROWS:-100000}
rounds=${ZORW_BENCH_ROUNDS:-5}
nice cmake --build "$build" --target zorw-batch doc_window_bench > /dev/null
batch="$build/src/programs/batch/zorw-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== demo disk: $rows movement rows a month"
"$batch" --drives "$work/make" --today 15.05.2017 make-demo --rows "$rows" --materials 1000 > /dev/null
movements="$work/make/d/QZorW/Data/170201ZorO.Cds"
before=$(sqlite3 "$movements" 'select count(*) from records')
echo "   movement rows: $before"
# The bench workstation: its own C: with period 17 02, the demo's data disk as D:.
mkdir -p "$work/bench/c/A_Run/PomSoub"
ln -s "$work/make/d" "$work/bench/d"
printf '17 02\r\n' > "$work/bench/c/A_Run/PomSoub/ObdobiZorW.Txt"
material=$(sqlite3 "$movements" "select f15 from records where f7 < '500' limit 1")

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tests/docwin/doc_window_bench" "$work/bench" "$material" \
  "$rounds" | tee "$work/times.txt"

integrity=$(sqlite3 "$movements" 'PRAGMA integrity_check')
after=$(sqlite3 "$movements" 'select count(*) from records')
echo "   integrity check: $integrity; rows added: $((after - before)) (expected $((10 * rounds)))"
[ "$integrity" = ok ] && [ $((after - before)) -eq $((10 * rounds)) ]
