#!/usr/bin/env bash
# Table screen benchmark: a movement table of ROWS rows (default 1,000,000; the 26 fields of
# ZorO.Def) is shown in the table screen offscreen; prints the time to the first painted screen, the
# time of paging through 500 screens and of jumping to the last record. The table is shown twice: as
# SQLite's inserts made it (pages of 4 KiB) and as ZorW writes the same rows (`zorw-batch table load`,
# pages of 64 KiB). Not part of the tests or CI.
#
# usage: bench/table-screen/run.sh [ROWS]
#   BUILD=dir   a configured build directory with the windows (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rows=${1:-1000000}
build=${BUILD:-$root/build}
cmake --build "$build" --target table_screen_bench zorw-batch -j 2 > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drives/c/A_Run/Work" "$work/drives/c/A_Run/PomSoub" "$work/drives/c/A_Run/Sestavy"
echo "generating $rows movement rows in $work"
[ -n "${KEEP:-}" ] && trap - EXIT && echo "kept $work"
python3 "$root/bench/engine/gen_movements.py" "$rows" "$root/dist/QZorW/DefSoub/ZorO.Def" \
  "$work/drives/c/A_Run/Work/Bench.Cds" "$work/bench.tsv"
cp "$root/dist/QZorW/DefSoub/ZorO.Def" "$work/drives/c/A_Run/Work/Bench.Def"
printf '17 05\r\n' > "$work/drives/c/A_Run/PomSoub/ObdobiZorW.Txt"
"$build/src/programs/batch/zorw-batch" table load "$work/drives/c/A_Run/Work/Bench.Def" "$work/bench.tsv" \
  "$work/drives/c/A_Run/Work/Written.Cds" > /dev/null
cp "$work/drives/c/A_Run/Work/Bench.Def" "$work/drives/c/A_Run/Work/Written.Def"
for table in Bench Written; do
  [ $table = Bench ] && echo "== as SQLite's inserts made it" || echo "== as ZorW writes it"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} /usr/bin/time -f "wall %e s, peak memory %M KB" \
    "$build/tests/screens/table_screen_bench" "$work/drives" "C:\\A_Run\\Work\\$table.Cds" \
    "C:\\A_Run\\Work\\$table.Def"
done
