#!/usr/bin/env bash
# The listings and month-end operations of a large store's year against sqlite3: for each row file
# bench/listings/rows/*.sh (README.md describes them) zorw-batch runs the work on the bench disk and
# sqlite3 computes the same result from the same table files with SQL of its own; the table gives
# both wall times and CPU times (the best of the rounds, zorw-batch's including its start and login),
# their ratios, zorw-batch's peak resident memory and whether both results agree.
#
#   bash bench/listings/run.sh [path/to/zorw-batch] [ROW ...]   (default: build/src/programs/batch/zorw-batch;
#                                                                 ROW: names of row files, default all)
#   ZORW_BENCH_DISK=DIR   a disk made by make-disk.sh DIR (kept; otherwise one is made and removed)
#   ZORW_BENCH_RUNS=N     rounds (default 3); the rows run in turns, round by round, each keeping its best
# The exit status is 1 when a result differs or a command failed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
batch=$(realpath "${1:-build/src/programs/batch/zorw-batch}")
shift || true
runs=${ZORW_BENCH_RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

disk=${ZORW_BENCH_DISK:-}
if [ -z "$disk" ]; then
  disk=$work/disk
  bash bench/listings/make-disk.sh "$disk" "$batch"
elif [ ! -f "$disk/disk.env" ]; then
  bash bench/listings/make-disk.sh "$disk" "$batch"
fi
# shellcheck source=/dev/null
source "$disk/disk.env"
export ZORW_PASSWORD=admin

rows=()
if [ $# -gt 0 ]; then
  for name in "$@"; do rows+=("bench/listings/rows/$name.sh"); done
else
  rows=(bench/listings/rows/*.sh)
fi

# What every row may use (README.md): the bench workstation and the current period's files.
export batch drives data today period
yy=${period:0:2} mm=${period:2:2}
export movements="$data/${period}01ZorO.Cds"
# The opening balance of a period is named with the period before it (month 01 with month 00).
prev_month=$((10#$mm - 1))
export balances="$data/${yy}$(printf '%02d' "$prev_month")01ZorS.Cds"
period_file="${drives}/c/A_Run/PomSoub/ObdobiZorW.Txt"

# The workstation's period as the disk was made, before every measured run (a closing moves it).
reset_period() {
  rm -f "$period_file"
  printf '%s %s\r\n' "$yy" "$mm" > "$period_file"
}

# Runs one side of a row: prints "wall-seconds peak-KiB cpu-seconds" (CPU = user + system: on a busy
# machine the steadier figure); its output goes to $out/<side>.log.
measure() {
  local row=$1 side=$2
  (
    export out="$work/out/$(basename "$row" .sh)"
    mkdir -p "$out"
    # shellcheck source=/dev/null
    source "$row"
    reset_period
    if declare -F prepare > /dev/null; then prepare "$side" > "$out/prepare.log" 2>&1; fi
    local start end status=0
    start=$(date +%s.%N)
    if [ "$side" = zorw ]; then
      /usr/bin/time -f '%M %U %S' -o "$out/zorw.mem" "$batch" --drives "$drives" --today "$today" "${zorw_cmd[@]}" \
        > "$out/zorw.log" 2>&1 || status=$?
    else
      /usr/bin/time -f '%M %U %S' -o "$out/sqlite.mem" sqlite3 -batch -bail -separator $'\t' "${sqlite_db:-:memory:}" \
        "$sqlite_sql" > "$out/sqlite.tsv" 2> "$out/sqlite.log" || status=$?
    fi
    end=$(date +%s.%N)
    reset_period
    if [ "$status" -ne 0 ]; then
      echo "$(basename "$row" .sh): $side failed ($status):" >&2
      tail -n 5 "$out/$side.log" >&2
      echo "fail 0 0"
      return
    fi
    awk -v a="$end" -v b="$start" '{printf "%.3f %s %.2f\n", a - b, $1, $2 + $3}' <(tail -n 1 "$out/$side.mem")
  )
}

# Helpers of the rows' compare (README.md).
# The records of a table file in record order, each value as SQL gives it: `dump FILE COLUMNS...`.
dump() {
  local file=$1
  shift
  local IFS=,
  sqlite3 -batch -separator $'\t' "$file" "select $* from records order by rec"
}
# A text value without its right-hand padding (empty for NULL), and a number in units of its last
# decimal (`num f13` of "   1234,50" is 123450), as SQL text for the dump and the row's own query.
txt() { echo "rtrim(coalesce($1, ''))"; }
num() { echo "cast(replace(trim(coalesce($1, '')), ',', '') as integer)"; }
# True when two result files are equal; prints their line count, or where they differ.
same() {
  if cmp -s "$1" "$2"; then
    echo "$(wc -l < "$1") lines alike"
  else
    echo "$(wc -l < "$1") and $(wc -l < "$2") lines; first differences (< zorw-batch, > sqlite3):"
    diff "$1" "$2" | head -n 10
    return 1
  fi
}
export -f dump txt num same

declare -A best_z best_s cpu_z cpu_s peak
# Keeps the lower of the value in the array element named $1 and $2.
keep_lower() {
  local -n slot=$1
  if [ -z "${slot:-}" ] || awk -v a="$2" -v b="$slot" 'BEGIN {exit !(a < b)}'; then slot=$2; fi
}
failed=0
for ((round = 0; round < runs; round++)); do
  for row in "${rows[@]}"; do
    name=$(basename "$row" .sh)
    for side in zorw sqlite; do
      read -r t m c < <(measure "$row" "$side")
      if [ "$t" = fail ]; then failed=1; continue; fi
      if [ "$side" = zorw ]; then
        keep_lower "best_z[$name]" "$t"
        keep_lower "cpu_z[$name]" "$c"
        if [ "$m" -gt "${peak[$name]:-0}" ]; then peak[$name]=$m; fi
      else
        keep_lower "best_s[$name]" "$t"
        keep_lower "cpu_s[$name]" "$c"
      fi
    done
  done
done

printf '\n%-12s %10s %10s %6s %10s %10s %6s %8s  %s\n' work zorw-batch sqlite3 ratio "zorw CPU" "sqlite CPU" \
  ratio "peak MiB" results
for row in "${rows[@]}"; do
  name=$(basename "$row" .sh)
  # The results of the last round's runs, compared by the row.
  agree=$(
    export out="$work/out/$name"
    # shellcheck source=/dev/null
    source "$row"
    if compare > "$out/compare.log" 2>&1; then echo agree; else echo DIFFER; fi
  )
  [ "$agree" = agree ] || failed=1
  z=${best_z[$name]:-} s=${best_s[$name]:-}
  zc=${cpu_z[$name]:-} sc=${cpu_s[$name]:-}
  ratio=$([ -n "$z" ] && [ -n "$s" ] && awk -v a="$z" -v b="$s" 'BEGIN {printf "%.2f", a / b}' || echo -)
  cpu_ratio=$([ -n "$zc" ] && [ -n "$sc" ] && awk -v a="$zc" -v b="$sc" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}' || echo -)
  mib=$(awk -v k="${peak[$name]:-0}" 'BEGIN {printf "%.0f", k / 1024}')
  printf '%-12s %8s s %8s s %6s %8s s %8s s %6s %8s  %s\n' "$name" "${z:--}" "${s:--}" "$ratio" "${zc:--}" \
    "${sc:--}" "$cpu_ratio" "$mib" "$agree"
  if [ "$agree" != agree ]; then sed 's/^/    /' "$work/out/$name/compare.log" | head -n 20; fi
done
echo "(best of $runs rounds; wall and CPU (user + system) time of each process, zorw-batch's with its start and login)"
exit "$failed"
