#!/usr/bin/env bash
# Speed of the new-balances computation: `zorw-batch balances` against sqlite3 computing the same
# per-unit-and-material totals from the same rows (the balance and movement tables are SQLite files,
# so sqlite3 reads exactly what zorw-batch reads). The demo disk holds 10,000 opening-balance rows
# and 100,000 movement rows in its first movement month, which the bench workstation makes current.
#
#   bash bench/stock/run.sh [path/to/zorw-batch]     (default: build/src/programs/batch/zorw-batch)
set -euo pipefail
cd "$(dirname "$0")/../.."
batch=$(realpath "${1:-build/src/programs/batch/zorw-batch}")
rows=${ZORW_BENCH_ROWS:-100000}
materials=${ZORW_BENCH_MATERIALS:-10000}
runs=${ZORW_BENCH_RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== demo disk: $rows movement rows a month, $materials opening-balance rows"
"$batch" --drives "$work/make" --today 15.05.2017 make-demo --rows "$rows" --materials "$materials"
data="$work/make/d/QZorW/Data"
balances="$data/170101ZorS.Cds"
movements="$data/170201ZorO.Cds"
echo "   opening balance rows: $(sqlite3 "$balances" 'select count(*) from records')"
echo "   movement rows:        $(sqlite3 "$movements" 'select count(*) from records')"

# The bench workstation: its own C: with period 17 02, the demo's data disk as D:.
mkdir -p "$work/bench/c/A_Run/PomSoub"
ln -s "$work/make/d" "$work/bench/d"
printf '17 02\r\n' > "$work/bench/c/A_Run/PomSoub/ObdobiZorW.Txt"

now() { date +%s.%N; }
best() { sort -g | head -n 1; }

query="
attach '$balances' as s; attach '$movements' as o;
select zav, spr, str, mat, grp, mj, sum(q), sum(a) from (
  select f3 zav, f4 spr, f5 str, f6 mat, f7 name, f8 cls, f9 grp, f11 mj,
         cast(replace(trim(f12), ',', '.') as real) q, cast(replace(trim(f13), ',', '.') as real) a
    from s.records
  union all
  select f3, f4, f5, f15, f16, f17, f18, f23,
         (case when substr(f7, 1, 1) >= '5' then -1 else 1 end) * cast(replace(trim(f24), ',', '.') as real),
         (case when substr(f7, 1, 1) >= '5' then -1 else 1 end) * cast(replace(trim(f25), ',', '.') as real)
    from o.records)
group by zav, spr, str, mat, name, cls, grp, mj
having abs(sum(q)) >= 0.0005 or abs(sum(a)) >= 0.0005
order by zav, spr, str, mat, name, cls, grp, mj;"

# The two run in turns, round by round, and each keeps its fastest run: a spell of the machine's other
# load then spoils one round of both rather than every run of one.
zorw_times=()
sqlite_times=()
for ((i = 0; i < runs; i++)); do
  start=$(now)
  "$batch" --drives "$work/bench" --today 15.02.2017 balances "$work/zorw.Cds"
  zorw_times+=("$(awk -v a="$(now)" -v b="$start" 'BEGIN {print a - b}')")
  start=$(now)
  sqlite3 -separator '	' ':memory:' "$query" > "$work/sqlite.tsv"
  sqlite_times+=("$(awk -v a="$(now)" -v b="$start" 'BEGIN {print a - b}')")
done
zorw=$(printf '%s\n' "${zorw_times[@]}" | best)
sqlite=$(printf '%s\n' "${sqlite_times[@]}" | best)

# Both must agree: the same groups with the same totals.
ours=$(sqlite3 "$work/zorw.Cds" "select count(*), printf('%.2f', sum(cast(replace(trim(f13), ',', '.') as real))) from records")
theirs=$(awk -F'\t' '{n++; s += $8} END {printf "%d|%.2f\n", n, s}' "$work/sqlite.tsv")
echo "   zorw-batch rows|amount: $ours"
echo "   sqlite3    rows|amount: $theirs"
if [ "$ours" != "$theirs" ]; then
  echo "results differ" >&2
  exit 1
fi
printf 'zorw-batch balances: %.3f s   sqlite3: %.3f s   ratio: %.2f (best of %d runs)\n' \
  "$zorw" "$sqlite" "$(awk -v a="$zorw" -v b="$sqlite" 'BEGIN {print a / b}')" "$runs"
