#!/usr/bin/env bash
# The shared data disk on GlusterFS, as two workstations use it. As root: starts glusterd (unless one
# already answers), creates a one-brick volume on a brick in a temporary directory, gives it the
# volume options of the README's section "The data disk on a network share", mounts it twice through
# FUSE with the README's mount options, and gives each mount its own workstation: its own drive C:
# and the volume as drive D:. A demo data disk is made on D:; then 3 processes on each workstation
# save 8 receipts each into the same month at once, and every acknowledged document must be in the
# movement file exactly once, read from both workstations, with the file passing SQLite's integrity
# check from both mounts. Then a save of a large document on one workstation is killed with SIGKILL
# in the middle: the other workstation reads the file whole, with every acknowledged document, and
# saves the next document into it.
#
# Everything started here is stopped at the end, also on failure: the mounts, the volume (stopped and
# deleted) and glusterd when this script started it. Traffic stays on the loopback interface. Each
# wait is bounded. The last line is 'N passed, N failed'; the exit status is non-zero on any failure.
#
#   bash scripts/gluster-test.sh [ZORW-BATCH]     (default: build/src/programs/batch/zorw-batch)
#
# ZORW_GLUSTER_CONFIG=defaults runs the same test on the volume and mounts as GlusterFS makes them by
# default (the unsafe configuration: expect lost documents); ZORW_GLUSTER_VOLUME_OPTIONS and
# ZORW_GLUSTER_MOUNT_OPTIONS replace the options below (to find out which of them matters);
# ZORW_GLUSTER_ROUNDS repeats the save test on the same volume.
set -uo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
repo=$PWD
batch=$(realpath "${1:-build/src/programs/batch/zorw-batch}")

# The configuration the README gives: no client-side caching of data or metadata in the volume's
# client translators, and none in the kernel's FUSE caches, so that a read made under a POSIX lock
# sees what the last holder of the lock wrote, through any mount.
SAFE_VOLUME_OPTIONS=(
  performance.write-behind off
  performance.read-ahead off
  performance.readdir-ahead off
  performance.io-cache off
  performance.quick-read off
  performance.open-behind off
  performance.stat-prefetch off
  performance.md-cache-timeout 0
)
SAFE_MOUNT_OPTIONS=attribute-timeout=0,entry-timeout=0,negative-timeout=0,direct-io-mode=enable

config=${ZORW_GLUSTER_CONFIG:-safe}
case "$config" in
  safe)
    volume_options=("${SAFE_VOLUME_OPTIONS[@]}")
    mount_options=$SAFE_MOUNT_OPTIONS
    ;;
  defaults)
    volume_options=()
    mount_options=
    ;;
  *)
    echo "ZORW_GLUSTER_CONFIG is safe or defaults" >&2
    exit 2
    ;;
esac
tuned=no
[ -n "${ZORW_GLUSTER_VOLUME_OPTIONS+set}${ZORW_GLUSTER_MOUNT_OPTIONS+set}" ] && tuned=yes
if [ -n "${ZORW_GLUSTER_VOLUME_OPTIONS+set}" ]; then
  read -r -a volume_options <<< "$ZORW_GLUSTER_VOLUME_OPTIONS"
fi
mount_options=${ZORW_GLUSTER_MOUNT_OPTIONS-$mount_options}
rounds=${ZORW_GLUSTER_ROUNDS:-1}

host=${ZORW_GLUSTER_HOST:-127.0.0.2}  # loopback; glusterd refuses 127.0.0.1 and localhost as a brick host
volume=zorwtest
workstations=2
processes=3
receipts=8
month='D:\QZorW\Data\170501ZorO.Cds'
today=15.05.2017

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...: one counted check
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   $what"
  else
    failed=$((failed + 1))
    echo "FAIL $what"
  fi
}
stage() { echo "== $* [${SECONDS}s]"; }
finish() {
  echo "   $SECONDS s in all"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

if [ "$(id -u)" -ne 0 ]; then
  # glusterd and FUSE mounts need root.
  exec sudo --preserve-env=ZORW_GLUSTER_CONFIG,ZORW_GLUSTER_VOLUME_OPTIONS,ZORW_GLUSTER_MOUNT_OPTIONS,ZORW_GLUSTER_ROUNDS,ZORW_GLUSTER_HOST \
    bash "$0" "$batch"
fi
for tool in glusterd gluster mount.glusterfs sqlite3 timeout; do
  if ! command -v "$tool" > /dev/null; then
    echo "gluster-test: $tool is missing (bash scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
if [ ! -x "$batch" ]; then
  echo "gluster-test: no zorw-batch at $batch" >&2
  exit 1
fi
if [ ! -c /dev/fuse ]; then
  echo "gluster-test: /dev/fuse is missing; FUSE mounts are not possible here" >&2
  exit 1
fi

work=$(mktemp -d /tmp/zorw-gluster.XXXXXX)
glusterd_pid=
children=()
gl() { timeout 60 gluster --mode=script "$@"; }

# Kills a process and its descendants (a worker subshell, its timeout and its zorw-batch).
kill_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2> /dev/null); do kill_tree "$child"; done
  kill -9 "$1" 2> /dev/null
}
cleanup() {
  local pid
  for pid in "${children[@]}"; do kill_tree "$pid"; done
  for m in "$work/mnt1" "$work/mnt2"; do
    if mountpoint -q "$m" 2> /dev/null; then
      timeout 30 umount "$m" 2> /dev/null || timeout 30 umount -l "$m" 2> /dev/null
    fi
  done
  if [ -n "$glusterd_pid" ] || gl volume info "$volume" > /dev/null 2>&1; then
    gl volume stop "$volume" force > /dev/null 2>&1
    gl volume delete "$volume" > /dev/null 2>&1
  fi
  # A brick process that outlived its volume (a stop that timed out).
  if [ -f "$work/brick.pid" ]; then kill -9 "$(cat "$work/brick.pid")" 2> /dev/null; fi
  if [ -n "$glusterd_pid" ]; then
    kill "$glusterd_pid" 2> /dev/null
    for _ in $(seq 50); do kill -0 "$glusterd_pid" 2> /dev/null || break; sleep 0.2; done
    kill -9 "$glusterd_pid" 2> /dev/null
  fi
  # The brick's log is named after its path, new for every run.
  rm -f "/var/log/glusterfs/bricks/$(echo "${work#/}/brick" | tr / -).log"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits until COMMAND succeeds, at most SECONDS; false when it never did.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.5
  done
}

stage "glusterd"
if gl pool list > /dev/null 2>&1; then
  echo "   a running glusterd is used"
else
  glusterd -p "$work/glusterd.pid" --log-file="$work/glusterd.log" || {
    echo "gluster-test: glusterd did not start" >&2
    exit 1
  }
  wait_for 20 test -s "$work/glusterd.pid"
  glusterd_pid=$(cat "$work/glusterd.pid" 2> /dev/null)
  if ! wait_for 30 gl pool list > /dev/null 2>&1; then
    echo "gluster-test: glusterd does not answer" >&2
    tail -n 20 "$work/glusterd.log" >&2
    exit 1
  fi
fi
# A volume of an earlier run that was stopped from outside.
if gl volume info "$volume" > /dev/null 2>&1; then
  gl volume stop "$volume" force > /dev/null 2>&1
  gl volume delete "$volume" > /dev/null 2>&1
fi

stage "volume $volume on $host:$work/brick ($config)"
mkdir -p "$work/brick" "$work/mnt1" "$work/mnt2"
gl volume create "$volume" "$host:$work/brick" force || exit 1
for ((i = 0; i < ${#volume_options[@]}; i += 2)); do
  gl volume set "$volume" "${volume_options[i]}" "${volume_options[i + 1]}" > /dev/null || exit 1
  echo "   ${volume_options[i]} ${volume_options[i + 1]}"
done
gl volume start "$volume" > /dev/null || exit 1
# The caching translators as the volume has them.
gl volume get "$volume" all 2> /dev/null |
  awk '$1 ~ /^performance\.(write-behind|read-ahead|readdir-ahead|io-cache|quick-read|open-behind|stat-prefetch|md-cache-timeout|nl-cache)$/ { printf "   %s=%s", $1, $2 } END { print "" }'
brick_pidfile=$(ls /var/run/gluster/vols/"$volume"/*.pid 2> /dev/null | head -n 1)
[ -n "$brick_pidfile" ] && cp "$brick_pidfile" "$work/brick.pid"

stage "two mounts${mount_options:+ -o $mount_options}"
for n in 1 2; do
  if ! timeout 60 mount -t glusterfs -o "log-file=$work/mnt$n.log${mount_options:+,$mount_options}" \
    "$host:/$volume" "$work/mnt$n"; then
    echo "gluster-test: mounting the volume failed" >&2
    tail -n 20 "$work/mnt$n.log" >&2
    exit 1
  fi
done
if ! wait_for 30 mountpoint -q "$work/mnt2"; then
  echo "gluster-test: the second mount did not appear" >&2
  exit 1
fi

# The workstations: their own drive C:, the volume as drive D:.
for n in 1 2; do
  mkdir -p "$work/ws$n/c"
  ln -s "$work/mnt$n" "$work/ws$n/d"
done
zorw() {  # zorw WORKSTATION ARGS...: zorw-batch on that workstation, at most 120 s
  local n=$1
  shift
  timeout -s KILL 120 "$batch" --drives "$work/ws$n" --today "$today" "$@"
}
export ZORW_PASSWORD=admin

stage "demo data disk on D: of workstation 1"
zorw 1 make-demo --dist "$repo/dist" > /dev/null || exit 1
mkdir -p "$work/ws2/c/A_Run/PomSoub"
cp "$work/ws1/c/A_Run/PomSoub/ObdobiZorW.Txt" "$work/ws2/c/A_Run/PomSoub/"
for n in 1 2; do
  # The first login writes the workstation's rights file.
  zorw "$n" --user Admin archive > /dev/null || exit 1
done
data=$work/mnt1/QZorW/Data
material=$(sqlite3 "$data/170401ZorO.Cds" "select f15 from records where f7 < '500' limit 1")
if [ -z "$material" ]; then
  echo "gluster-test: the demo April holds no receipt to take a material from" >&2
  exit 1
fi
receipt() {  # receipt TEXT ROW QUANTITY: one TSV line of a receipt of unit 01 11 01, next number
  printf '17\t05\t01\t11\t01\t\t100\t01\t11\t01\t%s\t%s\t00000\t%s\t%s\t\t\t\t\t\t\t10,00\t\t%s\t\t\n' \
    "$1" "$today" "$2" "$material" "$3"
}

# The rows of the month per document: "YY MM CC AA SS NNNNN<TAB>text<TAB>rows", read on a workstation.
documents_read_on() {
  zorw "$1" table dump "$month" > "$work/dump$1.tsv" || return 1
  awk -F'\t' '{ ident = $1 " " $2 " " $3 " " $4 " " $5 " " $6; text = $11; sub(/ +$/, "", text)
                key = ident "\t" text; n[key]++ }
              END { for (k in n) print k "\t" n[k] }' "$work/dump$1.tsv" | sort > "$work/found$1.txt"
}
# Every acknowledged document is found with exactly its rows on workstation N.
acknowledged_found_on() {
  local missing
  missing=$(comm -23 <(sort "$work/acknowledged.txt") "$work/found$1.txt" | head -n 5)
  [ -z "$missing" ] && return 0
  echo "     not found (first 5): $missing" | tr '\n' ' '
  echo
  return 1
}
integrity_on() {  # sqlite3's integrity check through mount N
  local result
  result=$(timeout 60 sqlite3 -cmd '.timeout 20000' "$work/mnt$1/QZorW/Data/170501ZorO.Cds" 'PRAGMA integrity_check' 2>&1)
  [ "$result" = ok ] || { echo "     mount $1: $result"; return 1; }
}

: > "$work/acknowledged.txt"
for ((round = 1; round <= rounds; round++)); do
  stage "round $round: $workstations workstations x $processes processes x $receipts receipts at once"
  start=$SECONDS
  children=()
  for n in $(seq "$workstations"); do
    for p in $(seq "$processes"); do
      (
        for r in $(seq "$receipts"); do
          text="Prijem $round-$n-$p-$r"
          receipt "$text" 0001 1 > "$work/r$n-$p.tsv"
          # A save that found the month's writer lock busy for its whole wait is refused without
          # change, and saved again, as the user answers the question to try again.
          for try in 1 2 3 4 5; do
            if ident=$(zorw "$n" --user Admin document put "$work/r$n-$p.tsv" 2> "$work/err$n-$p.txt"); then
              # Only an exit 0 that names the document is an acknowledgement.
              [ -n "$ident" ] && printf '%s\t%s\t1\n' "$ident" "$text" >> "$work/got$n-$p.txt"
              grep 'neni bezpecny pro vice pracovist' "$work/err$n-$p.txt" >> "$work/warned$n-$p.txt"
              break
            fi
            if grep -q 'zapisuje jiny program' "$work/err$n-$p.txt" && [ "$try" -lt 5 ]; then
              echo "$text" >> "$work/busy$n-$p.txt"
              continue
            fi
            printf '%s: %s\n' "$text" "$(tr '\n' ' ' < "$work/err$n-$p.txt")" >> "$work/refused.txt"
            break
          done
        done
      ) &
      children+=($!)
    done
  done
  for pid in "${children[@]}"; do wait "$pid"; done
  children=()
  cat "$work"/got*.txt >> "$work/acknowledged.txt" 2> /dev/null
  busy=$(cat "$work"/busy*.txt 2> /dev/null | wc -l)
  warned=$(cat "$work"/warned*.txt 2> /dev/null | wc -l)
  warning=$(cat "$work"/warned*.txt 2> /dev/null | head -n 1)
  rm -f "$work"/got*.txt "$work"/busy*.txt "$work"/warned*.txt
  total=$((workstations * processes * receipts))
  acknowledged=$(grep -c "Prijem $round-" "$work/acknowledged.txt")
  echo "   $acknowledged of $total saves acknowledged in $((SECONDS - start)) s ($busy saved again after the writer lock stayed busy)"
  [ -s "$work/refused.txt" ] && sed 's/^/     refused: /' "$work/refused.txt" | head -n 5
  rm -f "$work/refused.txt"
  check "every save acknowledged ($acknowledged/$total)" test "$acknowledged" -eq "$total"
  [ -n "$warning" ] && echo "   $warned saves warned: $warning"
  # The program tells the unsafe configuration from the safe one.
  if [ "$tuned" = no ] && [ "$config" = safe ]; then
    check "no save warned of an unsafe network share" test "$warned" -eq 0
  elif [ "$tuned" = no ] && [ "$config" = defaults ]; then
    check "every acknowledged save warned of the unsafe network share" test "$warned" -eq "$acknowledged"
  fi
  for n in $(seq "$workstations"); do
    if documents_read_on "$n"; then
      kept=$(comm -12 <(grep "Prijem $round-" "$work/acknowledged.txt" | sort) "$work/found$n.txt" | wc -l)
      echo "   workstation $n reads $kept of $acknowledged acknowledged documents of this round"
      check "workstation $n reads every acknowledged document, each with its own number and rows" \
        acknowledged_found_on "$n"
    else
      check "workstation $n reads the month" false
    fi
    check "the month passes the integrity check through mount $n" integrity_on "$n"
  done
  check "no number was given twice" \
    test "$(cut -f1 "$work/acknowledged.txt" | sort | uniq -d | wc -l)" -eq 0
done

stage "a save killed with SIGKILL on workstation 1, the file read and written on workstation 2"
for r in $(seq 900); do receipt "Velky doklad" "$(printf %04d "$r")" 1; done > "$work/big.tsv"
killed=0
for attempt in 1 2 3; do
  timeout -s KILL 120 "$batch" --drives "$work/ws1" --today "$today" --user Admin document put \
    "$work/big.tsv" > /dev/null 2>&1 &
  pid=$!
  children=("$pid")
  # Killed once the save shows on the volume: the journal of a save in place or a new file beside
  # the month (polled without a pause, as a save is short).
  end=$((SECONDS + 120))
  while kill -0 "$pid" 2> /dev/null && [ "$SECONDS" -lt "$end" ]; do
    [ -e "$data/170501ZorO.Cds-journal" ] && break
    compgen -G "$data/.zorwtmp-*" > /dev/null && break
  done
  if kill -0 "$pid" 2> /dev/null; then
    kill -9 "$pid"
    wait "$pid" 2> /dev/null
    killed=1
    children=()
    break
  fi
  wait "$pid" 2> /dev/null
  children=()
  echo "   attempt $attempt: the save ended before it was seen"
done
check "a save was killed in the middle" test "$killed" -eq 1
check "the month passes the integrity check through mount 2 after the kill" integrity_on 2
if documents_read_on 2; then
  check "workstation 2 reads every acknowledged document after the kill" acknowledged_found_on 2
  big_rows=$(awk -F'\t' '$2 == "Velky doklad" { s += $3 } END { print s + 0 }' "$work/found2.txt")
  echo "   rows of killed large saves kept: $big_rows (0 or 900 each)"
  check "the killed save is in the month whole or not at all" test $((big_rows % 900)) -eq 0
else
  check "workstation 2 reads the month after the kill" false
fi
receipt "Po zabiti" 0001 1 > "$work/after.tsv"
if ident=$(zorw 2 --user Admin document put "$work/after.tsv" 2> "$work/err.txt") && [ -n "$ident" ]; then
  printf '%s\t%s\t1\n' "$ident" "Po zabiti" >> "$work/acknowledged.txt"
  check "workstation 2 saves a document after the kill" true
else
  cat "$work/err.txt"
  check "workstation 2 saves a document after the kill" false
fi
for n in 1 2; do
  if documents_read_on "$n"; then
    check "workstation $n reads every acknowledged document at the end" acknowledged_found_on "$n"
  else
    check "workstation $n reads the month at the end" false
  fi
  check "the month passes the integrity check through mount $n at the end" integrity_on "$n"
done

finish
