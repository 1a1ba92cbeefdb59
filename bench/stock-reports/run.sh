#!/usr/bin/env bash
# Speed and peak memory of the inventory list and the regleta against `zorw-batch balances` (the new
# balances they are built on) on one demo disk: 1,000,000 movement rows in its first movement month
# and 100,000 opening-balance rows; the bench workstation makes that month current. Goal: each listing
# within 2x the time of balances, peak resident memory under 1 GiB (GNU time's maximum resident set).
#
#   bash bench/stock-reports/run.sh [path/to/zorw-batch]     (default: build/src/programs/batch/zorw-batch)
#   ZORW_BENCH_ROWS, ZORW_BENCH_MATERIALS, ZORW_BENCH_RUNS change the size and the runs (best taken).
set -euo pipefail
cd "$(dirname "$0")/../.."
batch=$(realpath "${1:-build/src/programs/batch/zorw-batch}")
rows=${ZORW_BENCH_ROWS:-1000000}
materials=${ZORW_BENCH_MATERIALS:-100000}
runs=${ZORW_BENCH_RUNS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== demo disk: $rows movement rows a month, $materials opening-balance rows"
"$batch" --drives "$work/make" --today 15.05.2017 make-demo --rows "$rows" --materials "$materials"
data="$work/make/d/QZorW/Data"
echo "   opening balance rows: $(sqlite3 "$data/170101ZorS.Cds" 'select count(*) from records')"
echo "   movement rows:        $(sqlite3 "$data/170201ZorO.Cds" 'select count(*) from records')"

# The bench workstation: its own C: with period 17 02, the demo's data disk as D:.
mkdir -p "$work/bench/c/A_Run/PomSoub"
ln -s "$work/make/d" "$work/bench/d"
printf '17 02\r\n' > "$work/bench/c/A_Run/PomSoub/ObdobiZorW.Txt"

# One measured run: prints "wall-seconds cpu-seconds peak-KiB" (CPU = user + system; on a busy
# machine it is the steadier figure).
measure() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$batch" --drives "$work/bench" --today 15.02.2017 "$@" > /dev/null
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time.txt"
}
# The three commands run in turns, round by round; each keeps its best wall and CPU times and its
# highest peak (a spell of the machine's other load then spoils one round of all three).
declare -A best_t best_c peak
keep() {
  local name=$1 t c m
  read -r t c m < <(measure "${@:2}")
  if [ -z "${best_t[$name]:-}" ] || awk -v a="$t" -v b="${best_t[$name]}" 'BEGIN {exit !(a < b)}'; then
    best_t[$name]=$t
  fi
  if [ -z "${best_c[$name]:-}" ] || awk -v a="$c" -v b="${best_c[$name]}" 'BEGIN {exit !(a < b)}'; then
    best_c[$name]=$c
  fi
  if [ "$m" -gt "${peak[$name]:-0}" ]; then peak[$name]=$m; fi
}
for ((i = 0; i < runs; i++)); do
  keep balances balances "$work/bal.Cds"
  keep inventory inventory "$work/inv.Cds" --level zavod --groups
  keep regleta regleta "$work/reg.Cds" --level zavod
done
t_bal=${best_t[balances]} c_bal=${best_c[balances]} m_bal=${peak[balances]}
t_inv=${best_t[inventory]} c_inv=${best_c[inventory]} m_inv=${peak[inventory]}
t_reg=${best_t[regleta]} c_reg=${best_c[regleta]} m_reg=${peak[regleta]}
echo "   inventory rows: $(sqlite3 "$work/inv.Cds" 'select count(*) from records')" \
     "  regleta rows: $(sqlite3 "$work/reg.Cds" 'select count(*) from records')"

status=0
report() {
  local name=$1 t=$2 c=$3 m=$4
  local ratio cpu_ratio mib
  ratio=$(awk -v a="$t" -v b="$t_bal" 'BEGIN {printf "%.2f", a / b}')
  cpu_ratio=$(awk -v a="$c" -v b="$c_bal" 'BEGIN {printf "%.2f", a / b}')
  mib=$(awk -v k="$m" 'BEGIN {printf "%.0f", k / 1024}')
  printf '%-10s %8.2f s wall (x%s)  %8.2f s CPU (x%s)  %6s MiB peak\n' "$name" "$t" "$ratio" "$c" "$cpu_ratio" "$mib"
  if awk -v r="$ratio" -v k="$m" 'BEGIN {exit !(r > 2 || k >= 1048576)}'; then status=1; fi
}
report balances "$t_bal" "$c_bal" "$m_bal"
report inventory "$t_inv" "$c_inv" "$m_inv"
report regleta "$t_reg" "$c_reg" "$m_reg"
[ "$status" -eq 0 ] || echo "goal missed (within 2x of balances, under 1 GiB)" >&2
exit "$status"
