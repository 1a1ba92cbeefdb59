#!/usr/bin/env bash
# Builds the listings' bench disk in DIR: a demo data disk of 12 months of movements (ZORW_BENCH_ROWS
# movement rows a month, default 100,000; ZORW_BENCH_MATERIALS materials, default 20,000;
# ZORW_BENCH_MONTHS months, default 12, January to December 2017), each month closed into the next
# opening balance, and a bench workstation whose current period is the last month of movements.
#
#   bash bench/listings/make-disk.sh DIR [path/to/zorw-batch]   (default: build/src/programs/batch/zorw-batch)
#
# DIR/make is the drive map make-demo wrote (its D: holds the data disk), DIR/bench the bench
# workstation's map: its own C: and the same D:. DIR/disk.env names both for bench/listings/run.sh.
# The workstation's user file is made by a first login (Admin, password admin), so that measured
# runs only check the password.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 1 ] || { echo "usage: $0 DIR [zorw-batch]" >&2; exit 2; }
dir=$1
batch=$(realpath "${2:-build/src/programs/batch/zorw-batch}")
rows=${ZORW_BENCH_ROWS:-100000}
materials=${ZORW_BENCH_MATERIALS:-20000}
months=${ZORW_BENCH_MONTHS:-12}
[ ! -e "$dir/make" ] || { echo "$dir/make exists already" >&2; exit 1; }
mkdir -p "$dir"
dir=$(realpath "$dir")

# Today lies in the month after the last month of movements; the movements end with December 2017.
today=15.01.2018
last=1712
echo "== bench disk: $months months x $rows movement rows, $materials materials ($dir)"
start=$(date +%s)
"$batch" --drives "$dir/make" --today "$today" make-demo --rows "$rows" --materials "$materials" \
  --months "$months" > /dev/null
echo "   made in $(($(date +%s) - start)) s"

mkdir -p "$dir/bench/c/A_Run/PomSoub"
ln -s "$dir/make/d" "$dir/bench/d"
printf '%s %s\r\n' "${last:0:2}" "${last:2:2}" > "$dir/bench/c/A_Run/PomSoub/ObdobiZorW.Txt"
ZORW_PASSWORD=admin "$batch" --drives "$dir/bench" --today 15.12.2017 --user Admin period "$last" > /dev/null
cat > "$dir/disk.env" <<ENV
# Made by bench/listings/make-disk.sh: the bench workstation's drive map, its date and period.
drives='$dir/bench'
data='$dir/make/d/QZorW/Data'
today=15.12.2017
period=$last
ENV
data="$dir/make/d/QZorW/Data"
total=0
for f in "$data"/*ZorO.Cds; do total=$((total + $(sqlite3 "$f" 'select count(*) from records'))); done
echo "   movement rows in all months: $total"
echo "   opening balance rows of $last: $(sqlite3 "$data/171101ZorS.Cds" 'select count(*) from records')"
