#!/usr/bin/env bash
# A table file over 1 GiB: `zorw-batch table load` writes ROWS records of four 240-character texts
# (default 1,150,000 records, a file of about 1.1 GB in pages of 64 KiB, so its pages pass the one
# that holds SQLite's lock bytes at 2^30), then sqlite3 checks the file whole (PRAGMA
# integrity_check) and both sqlite3 and `zorw-batch table dump` count its records. Prints the time
# and peak memory of each step. Needs about 4 GB of free memory and 3.5 GB of disk in TMPDIR.
# Not part of the tests or CI.
#
# usage: bench/large-table/run.sh [ROWS]
#   ZORW_BATCH=path   a built zorw-batch (default: build/src/programs/batch/zorw-batch)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rows=${1:-1150000}
batch=$(realpath "${ZORW_BATCH:-$root/build/src/programs/batch/zorw-batch}")

for tool in sqlite3 python3 /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "missing: $tool (bash scripts/install-deps.sh)" >&2; exit 1; }
done
[ -x "$batch" ] || { echo "missing: $batch (build the zorw-batch target)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Def: four text fields of 240 characters.
python3 - "$work/Big.Def" <<'PY'
import sys
lines = [f"{240:3d}{n:4d}. T{n}".ljust(40) + f"T{n}".ljust(30) + "PM" for n in range(1, 5)]
open(sys.argv[1], "w", newline="").write("".join(line + "\r\n" for line in lines))
PY

echo "generating $rows records of 4 x 240 characters"
python3 - "$rows" "$work/big.tsv" <<'PY'
import sys
rows, path = int(sys.argv[1]), sys.argv[2]
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
with open(path, "w") as out:
    for r in range(rows):
        cells = []
        for f in range(4):
            seed = f"{r:09d}{f}"
            cells.append((seed + letters[(r * 7 + f) % 36] * 10) * 12)
        out.write("\t".join(c[:240] for c in cells) + "\n")
PY

# step NAME COMMAND...: runs the command under /usr/bin/time, its output into $work/NAME.out.
step() {
  local name=$1
  shift
  /usr/bin/time -f "%e s, %M KiB" -o "$work/$name.time" "$@" > "$work/$name.out"
  printf '%-16s %s\n' "$name" "$(cat "$work/$name.time")"
}

step load "$batch" --drives "$work/drives" table load "$work/Big.Def" "$work/big.tsv" "$work/Big.Cds"
rm -f "$work/big.tsv"
size=$(stat -c %s "$work/Big.Cds")
page=$(sqlite3 "$work/Big.Cds" 'PRAGMA page_size')
echo "table file: $size bytes in pages of $page; the lock-byte page is page $((1073741824 / page + 1))"
[ "$size" -gt 1073741824 ] || echo "note: the file is not over 1 GiB; give more rows"
step integrity sqlite3 "$work/Big.Cds" 'PRAGMA integrity_check'
step sqlite_count sqlite3 "$work/Big.Cds" 'SELECT count(*) FROM records'
step zorw_dump sh -c '"$1" --drives "$2/drives" table dump "$2/Big.Cds" | wc -l' sh "$batch" "$work"
check=$(cat "$work/integrity.out")
sqlite_rows=$(cat "$work/sqlite_count.out")
zorw_rows=$(cat "$work/zorw_dump.out")
echo "integrity_check: $check"
echo "records: sqlite3 $sqlite_rows, zorw-batch $zorw_rows, loaded $rows"
[ "$check" = ok ] && [ "$sqlite_rows" = "$rows" ] && [ "$zorw_rows" = "$rows" ] || { echo FAILED; exit 1; }
echo OK
