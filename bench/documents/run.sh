#!/usr/bin/env bash
# Speed of saving and reading one document in a large month: a 5-item receipt put into a movement
# file of 100,000 rows as `zorw-batch document put` puts it, and read back as the document window
# reads it. The times are taken inside the process, without the login (documents_bench runs the
# document entry through the batch tool's own start; best of RUNS). The results are checked with
# zorw-batch: `document show` reads the last document back as it was put, the movement file passes
# sqlite3's integrity check, `table dump` shows the old rows unchanged with the documents' rows
# after them, and the workstation copy of the last save equals the movement file.
#
# With a second build directory (an earlier version with documents_bench built), its times on a copy
# of the same demo disk are printed beside them.
#
#   bash bench/documents/run.sh [build-dir [earlier-build-dir]]   (default: build; builds what it needs)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
earlier=${2:+$(realpath "$2")}
rows=${ZORW_BENCH_ROWS:-100000}
runs=${ZORW_BENCH_RUNS:-10}
nice cmake --build "$build" --target zorw-batch documents_bench > /dev/null
batch="$build/src/programs/batch/zorw-batch"
bench="$build/tests/stock/documents_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZORW_PASSWORD=admin

echo "== demo disk: $rows movement rows a month"
"$batch" --drives "$work/make" --today 15.05.2017 make-demo --rows "$rows" --materials 1000 > /dev/null
movements="$work/make/d/QZorW/Data/170201ZorO.Cds"
echo "   movement rows: $(sqlite3 "$movements" 'select count(*) from records')"

# The bench workstation: its own C: with period 17 02, the demo's data disk as D:.
mkdir -p "$work/bench/c/A_Run/PomSoub"
ln -s "$work/make/d" "$work/bench/d"
printf '17 02\r\n' > "$work/bench/c/A_Run/PomSoub/ObdobiZorW.Txt"
zorw() { "$batch" --drives "$work/bench" --today 15.02.2017 --user Admin "$@"; }

material=$(sqlite3 "$movements" "select f15 from records where f7 < '500' limit 1")
for r in 1 2 3 4 5; do
  printf '17\t02\t01\t11\t01\t\t100\t01\t11\t01\tBench\t15.02.2017\t00000\t%04d\t%s\t\t\t\t\t\t\t10,00\t\t%d\t\t\n' \
    "$r" "$material" "$r"
done > "$work/doc.tsv"
# The identification, header and item codes, and the quantity of each line, compared across forms.
key() { awk -F'\t' '{ line = ""; for (f = 1; f <= 15; f++) { v = $f; if (f == 6) v = "N"; gsub(/ /, "", v); line = line v "|" }
                      q = $24; gsub(/ /, "", q); sub(/,/, ".", q); print line (q + 0) }'; }

zorw archive > /dev/null  # the first login writes the rights file
if [ -n "$earlier" ]; then
  mkdir -p "$work/earlier"
  cp -r "$work/make/d" "$work/earlier/d"
  cp -r "$work/bench/c" "$work/earlier/c"
  "$earlier/tests/stock/documents_bench" --drives "$work/earlier" --today 15.02.2017 bench-documents \
    "$work/doc.tsv" "$runs" > "$work/earlier.txt"
  rm -rf "$work/earlier"
fi
zorw table dump "D:\\QZorW\\Data\\170201ZorO.Cds" > "$work/before.tsv"
"$bench" --drives "$work/bench" --today 15.02.2017 bench-documents "$work/doc.tsv" "$runs" > "$work/times.txt"
read -r _ put < <(sed -n 1p "$work/times.txt")
read -r _ show < <(sed -n 2p "$work/times.txt")
read -r -a ident < <(sed -n 3p "$work/times.txt")

zorw document show "${ident[@]}" > "$work/show.tsv"
integrity=$(sqlite3 "$movements" 'PRAGMA integrity_check')
zorw table dump "D:\\QZorW\\Data\\170201ZorO.Cds" > "$work/after.tsv"
zorw table dump "C:\\A_Run\\Aplikace\\QZorW\\Data\\ZorO.Cds" > "$work/copy.tsv"
before_lines=$(wc -l < "$work/before.tsv")
added=$(($(wc -l < "$work/after.tsv") - before_lines))
echo "   integrity check: $integrity; rows added: $added (expected $((5 * runs)))"
if [ "$(key < "$work/show.tsv")" != "$(key < "$work/doc.tsv")" ]; then
  echo "document ${ident[*]} reads back differently" >&2
  diff <(key < "$work/doc.tsv") <(key < "$work/show.tsv") >&2 || true
  exit 1
fi
if [ "$integrity" != ok ] || [ "$added" -ne $((5 * runs)) ] ||
   ! cmp -s "$work/before.tsv" <(head -n "$before_lines" "$work/after.tsv"); then
  echo "the movement file is not the old rows followed by the new documents" >&2
  exit 1
fi
if ! cmp -s "$work/after.tsv" "$work/copy.tsv"; then
  echo "the workstation copy differs from the movement file" >&2
  exit 1
fi
printf 'document put, 5 items:  %.1f ms\nreading it back:        %.1f ms   (best of %d, login excluded; results agree)\n' \
  "$put" "$show" "$runs"
if [ -n "$earlier" ]; then
  read -r _ put < <(sed -n 1p "$work/earlier.txt")
  read -r _ show < <(sed -n 2p "$work/earlier.txt")
  printf 'earlier build: document put %.1f ms, reading it back %.1f ms\n' "$put" "$show"
fi
