#!/usr/bin/env bash
# Engine benchmark: a movement table of ROWS rows (default 1,000,000; the 26 fields of ZorO.Def) is
# sorted by 3 keys and summed by 10 keys with zorw-batch, with sqlite3 (ORDER BY / GROUP BY from the
# same table file into a new database file) and with GNU sort (C locale) on the TSV dump of the same
# rows. Prints wall and CPU time, peak memory, each ratio to sqlite3 and whether zorw-batch and sqlite3
# agree (sort: the same rows in the same order; sum: the same non-zero groups with the same totals).
# Not part of the tests or CI.
#
# The commands run in ZORW_BENCH_RUNS rounds (default 3), one after another in each round, and each
# command's fastest run counts: a spell of the machine's other load then spoils one round of every
# command rather than every run of one.
#
# usage: bench/engine/run.sh [ROWS]
#   ZORW_BATCH=path   a built zorw-batch (default: build-bench/src/programs/batch/zorw-batch, built here as
#                     RelWithDebInfo when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rows=${1:-1000000}
runs=${ZORW_BENCH_RUNS:-3}
batch=${ZORW_BATCH:-$root/build-bench/src/programs/batch/zorw-batch}
def=$root/dist/QZorW/DefSoub/ZorO.Def

for tool in sqlite3 python3 sort /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "missing: $tool (bash scripts/install-deps.sh)" >&2; exit 1; }
done
if [ ! -x "$batch" ]; then
  cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORW_GUI=OFF > /dev/null
  cmake --build "$root/build-bench" --target zorw-batch -j 2 > /dev/null
  batch=$root/build-bench/src/programs/batch/zorw-batch
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "generating $rows movement rows in $work"
python3 "$root/bench/engine/gen_movements.py" "$rows" "$def" "$work/in.Cds" "$work/in.tsv"

# run NAME OUTPUTS COMMAND...: runs the command once under /usr/bin/time -v, the space-separated
# OUTPUTS removed first, and keeps the wall and CPU seconds and peak MiB when it is NAME's fastest run.
declare -A secs cpu mib
run() {
  local name=$1 outputs=$2
  shift 2
  local wall
  (cd "$work" && rm -f $outputs)
  sync
  /usr/bin/time -v -o "$work/$name.time" "$@" > /dev/null
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0;
         for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$work/$name.time")
  if [ -z "${secs[$name]:-}" ] || awk -v a="$wall" -v b="${secs[$name]}" 'BEGIN {exit !(a < b)}'; then
    secs[$name]=$wall
    cpu[$name]=$(awk -F': ' '/User time|System time/ {s += $2} END {print s}' "$work/$name.time")
    mib[$name]=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$work/$name.time")
  fi
}

sort_keys=15,12,6
sum_keys=1,2,3,4,5,15,18,19,20,21
sum_cols="f1, f2, f3, f4, f5, f15, f18, f19, f20, f21"
num() { echo "SUM(CAST(REPLACE(TRIM($1), ',', '.') AS REAL))"; }
pragmas="PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"

for ((round = 0; round < runs; round++)); do
  run zorw_sort "zs.Cds zs.Def" "$batch" --drives "$work/drives" sort "$work/in.Cds" "$def" "$work/zs.Cds" "$work/zs.Def" \
    --keys "$sort_keys"
  run sqlite_sort ss.db sqlite3 "$work/ss.db" "$pragmas ATTACH '$work/in.Cds' AS i;
    CREATE TABLE records AS SELECT * FROM i.records
    ORDER BY f15, substr(f12, 7, 4) || substr(f12, 4, 2) || substr(f12, 1, 2), f6, rec;"
  run gnu_sort gs.tsv env LC_ALL=C sort -s -t "$(printf '\t')" -k15,15 -k12,12 -k6,6 -o "$work/gs.tsv" "$work/in.tsv"

  run zorw_sum "zu.Cds zu.Def" "$batch" --drives "$work/drives" sum "$work/in.Cds" "$def" "$work/zu.Cds" "$work/zu.Def" \
    --keys "$sum_keys"
  run sqlite_sum su.db sqlite3 "$work/su.db" "$pragmas ATTACH '$work/in.Cds' AS i;
    CREATE TABLE records AS SELECT $sum_cols, $(num f22) c, $(num f24) q, $(num f25) a FROM i.records
    GROUP BY $sum_cols ORDER BY $sum_cols;"
  run gnu_sort_sum gu.tsv env LC_ALL=C sort -s -t "$(printf '\t')" -k1,5 -k15,15 -k18,21 -o "$work/gu.tsv" "$work/in.tsv"
done

# Agreement. Sort: zorw-batch puts the key fields first; its columns are put back in field order and
# compared with sqlite3's rows (ORDER BY with the record number last, as the sort is stable).
order=(${sort_keys//,/ })
for f in $(seq 1 26); do [[ ",$sort_keys," == *",$f,"* ]] || order+=("$f"); done
cols=""
for f in $(seq 1 26); do
  for p in "${!order[@]}"; do [ "${order[$p]}" = "$f" ] && cols+="${cols:+, }f$((p + 1))"; done
done
zs_sum=$(sqlite3 "$work/zs.Cds" "SELECT $cols FROM records ORDER BY rec" | md5sum)
ss_sum=$(sqlite3 "$work/ss.db" "SELECT $(seq -s, 1 26 | sed 's/\([0-9]*\)/f\1/g') FROM records ORDER BY rowid" | md5sum)
sort_agree=$([ "$zs_sum" = "$ss_sum" ] && echo yes || echo NO)
# Sum: zorw-batch leaves out groups whose totals (quantity, amount) are all zero; the groups left and
# their totals must be those of sqlite3.
zu=$(sqlite3 "$work/zu.Cds" "SELECT COUNT(*), printf('%.3f', SUM(CAST(REPLACE(TRIM(f11), ',', '.') AS REAL))),
  printf('%.2f', SUM(CAST(REPLACE(TRIM(f12), ',', '.') AS REAL))) FROM records")
su=$(sqlite3 "$work/su.db" "SELECT COUNT(*), printf('%.3f', SUM(q)), printf('%.2f', SUM(a)) FROM records
  WHERE abs(q) >= 0.0005 OR abs(a) >= 0.0005")
sum_agree=$([ "$zu" = "$su" ] && echo yes || echo NO)
echo
echo "rows: $rows (fastest of $runs runs each)"
echo "sort: zorw-batch and sqlite3 give the same rows in the same order: $sort_agree"
echo "sum:  groups|quantity|amount  zorw-batch $zu  sqlite3 $su  agree: $sum_agree"
printf '%-14s %9s %9s %9s %11s %11s\n' operation wall_s cpu_s peak_MiB wall_ratio cpu_ratio
for op in sort sum; do
  base=${secs[sqlite_$op]}
  base_cpu=${cpu[sqlite_$op]}
  for name in zorw_$op sqlite_$op $([ $op = sort ] && echo gnu_sort || echo gnu_sort_sum); do
    printf '%-14s %9s %9s %9s %11s %11s\n' "$name" "${secs[$name]}" "${cpu[$name]}" "${mib[$name]}" \
      "$(awk -v a="${secs[$name]}" -v b="$base" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')" \
      "$(awk -v a="${cpu[$name]}" -v b="$base_cpu" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')"
  done
done
echo "(ratios to sqlite3; the machine's other load shows in wall time more than in CPU time)"
[ "$sort_agree" = yes ] && [ "$sum_agree" = yes ]
