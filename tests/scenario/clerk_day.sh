#!/usr/bin/env bash
# A clerk's day on a virtual screen: runs the real ZorW on a fresh demo disk under Xvfb with the
# openbox window manager, drives it with synthetic keys (xdotool) as a clerk would, clicking only
# buttons no key reaches, and checks each step from the files the program writes (the movement file,
# the printed document, the code list, the inventory list, the month's closing balance, the transfer
# file), read back with zorw-batch and pdftotext.
#
#   bash tests/scenario/clerk_day.sh [BUILD-DIR]          (default: build)
#
# Every step prints "ok", "FAIL" or, for a step listed in EXPECTED_FAILURES (a known fault still
# open), "xfail"; an expected failure that passes is reported as "FIXED" and counts as a
# failure, so that the list is emptied as the faults are mended. A screenshot of the screen is taken
# after each step into the work folder, whose path a failure prints (ZORW_SCENARIO_KEEP=1 keeps the
# folder also after a success). The whole run is bounded by ZORW_SCENARIO_TIMEOUT seconds (180);
# Xvfb, openbox and ZorW are ended on every exit. Ends with "N passed, N failed"; exit 1 on a failure.
set -uo pipefail

# Steps that fail today because of faults still open (ZORW_SCENARIO_XFAIL replaces the list):
#   codelist-add          Insert in the material code list overwrites an existing material
#   transfer              the transfer table's Def has the accounting rules' 4 fields, not 16
#   enter-presses-proved  Enter on a focused "Proved" does nothing (Space works)
EXPECTED_FAILURES="${ZORW_SCENARIO_XFAIL-}"

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-$root/build}")
zorw="$build/src/programs/app/ZorW"
batch="$build/src/programs/batch/zorw-batch"
limit=${ZORW_SCENARIO_TIMEOUT:-180}

if [ -z "${ZORW_SCENARIO_INNER:-}" ]; then
  for tool in Xvfb openbox xdotool xdpyinfo import pdftotext timeout; do
    command -v "$tool" >/dev/null || {
      echo "clerk_day: $tool is missing (bash scripts/install-deps.sh)" >&2
      exit 1
    }
  done
  for program in "$zorw" "$batch"; do
    [ -x "$program" ] || { echo "clerk_day: $program is not built" >&2; exit 1; }
  done
  # The global bound: timeout signals its whole process group (Xvfb, openbox and ZorW too).
  ZORW_SCENARIO_INNER=1 timeout -k 10 "$limit" bash "$0" "$build"
  rc=$?
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "clerk_day: stopped after the global limit of $limit s"
    echo "0 passed, 1 failed"
  fi
  exit "$rc"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zorw-clerk-day.XXXXXX")
shots="$work/screens"
mkdir -p "$shots"
drives="$work/drives"
pids=()
passed=0
failed=0
step_no=0
boxes=0
current=""

cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null
  done
  sleep 0.3
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  if [ "$failed" -eq 0 ] && [ -z "${ZORW_SCENARIO_KEEP:-}" ]; then
    rm -rf "$work"
  else
    echo "clerk_day: screenshots and files kept in $work"
  fi
}
trap cleanup EXIT
trap 'failed=$((failed + 1)); echo "FAIL  stopped during the step \"$current\" (screenshots: $shots)"; exit 1' INT TERM

log() { echo "   $*"; }

shot() {
  local file
  file=$(printf '%s/%02d-%s.png' "$shots" "$step_no" "$1")
  timeout 10 import -window root "$file" 2>/dev/null && echo "$file"
}

# step NAME FUNCTION: runs FUNCTION, which returns non-zero with a reason on stdout when it fails.
step() {
  local name=$1 fn=$2 out rc picture expected=0
  step_no=$((step_no + 1))
  current=$name
  case " $EXPECTED_FAILURES " in *" $name "*) expected=1 ;; esac
  if kill -0 "$zorw_pid" 2>/dev/null; then
    out=$("$fn" 2>&1)
    rc=$?
  else
    out="ZorW is not running any more (its output: $work/zorw.log)"
    rc=1
  fi
  picture=$(shot "$name")
  if [ "$rc" -eq 0 ] && [ "$expected" -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok    $step_no $name"
  elif [ "$rc" -ne 0 ] && [ "$expected" -eq 1 ]; then
    passed=$((passed + 1))
    echo "xfail $step_no $name (expected failure: $(echo "$out" | tail -n 1))"
  elif [ "$rc" -eq 0 ]; then
    failed=$((failed + 1))
    echo "FIXED $step_no $name passes: take it off the expected failures"
  else
    failed=$((failed + 1))
    echo "FAIL  $step_no $name"
    echo "$out" | sed 's/^/   | /'
    echo "   | screenshot: $picture"
  fi
  [ -n "$out" ] && [ -n "${ZORW_SCENARIO_VERBOSE:-}" ] && echo "$out" | sed 's/^/   . /'
  [ "$name" = "${ZORW_SCENARIO_STOP_AFTER:-}" ] && hold
  return 0
}

# For writing a step: with ZORW_SCENARIO_HOLD=FILE the run writes its display into FILE and waits
# until FILE is removed, after the step ZORW_SCENARIO_STOP_AFTER or after the last one.
hold() {
  [ -n "${ZORW_SCENARIO_HOLD:-}" ] || return 0
  echo "DISPLAY=$DISPLAY" >"$ZORW_SCENARIO_HOLD"
  while [ -e "$ZORW_SCENARIO_HOLD" ]; do sleep 1; done
}

# --- the screen ---

# The visible window whose title matches the regular expression $1, waited for up to $2 s.
wait_window() {
  timeout "${2:-15}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Waits up to $2 s until the window with the keyboard focus has a title matching $1.
wait_active() {
  local deadline=$((SECONDS + ${2:-15})) name
  while [ "$SECONDS" -le "$deadline" ]; do
    name=$(active_name)
    [[ "$name" =~ $1 ]] && return 0
    sleep 0.2
  done
  echo "the active window is \"$(active_name)\", not one matching \"$1\""
  return 1
}

active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }

# Waits up to $2 s until no visible window has a title matching $1.
wait_gone() {
  local deadline=$((SECONDS + ${2:-15}))
  while [ "$SECONDS" -le "$deadline" ]; do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  echo "the window \"$1\" is still open"
  return 1
}

keys() {
  local k
  for k in "$@"; do
    xdotool key --delay 60 "$k"
    sleep 0.15
  done
}
type_text() { xdotool type --delay 40 "$1"; sleep 0.2; }

# Waits up to $2 s until the window with the focus has a title matching $1 and keeps it for a
# second, answering with Enter every message box in between (its title and picture are logged in
# $work/boxes.txt); the boxes of the program are titled otherwise than its windows.
settle() {
  local want=$1 deadline=$((SECONDS + ${2:-20})) name stable=0
  while [ "$SECONDS" -le "$deadline" ]; do
    name=$(active_name)
    if [[ "$name" =~ $want ]]; then
      stable=$((stable + 1))
      [ "$stable" -ge 4 ] && return 0
    else
      stable=0
      if [ -n "$name" ] && [[ ! "$name" =~ $main_title|$doc_title|Ciselnik ]]; then
        boxes=$((boxes + 1))
        echo "[$current] box \"$name\": $(shot "box$boxes")" >>"$work/boxes.txt"
        keys Return
      fi
    fi
    sleep 0.25
  done
  echo "did not come back to \"$want\"; the active window is \"$(active_name)\""
  return 1
}

# Opens the main menu's item by Alt and the arrows: $1 steps right from "Dos", $2 steps down.
menu() {
  local i
  settle "$main_title" 10 || return 1
  keys alt
  for ((i = 0; i < $1; i++)); do keys Right; done
  for ((i = 0; i <= $2; i++)); do keys Down; done
  keys Return
}

# The rows of the current period's movement file of document $1 (number), as TSV.
movements_of() {
  "$batch" --drives "$drives" table dump "D:\\QZorW\\Data\\${yy}${mm}01ZorO.Cds" 2>/dev/null |
    awk -F '\t' -v n="$1" '$6 == n'
}

batch() { ZORW_PASSWORD=admin "$batch" --drives "$drives" --user Admin "$@"; }

main_title='^ZorW .*Verze'
doc_title='Doklady o pohybu materialu'

# --- the demo disk and the screen ---

echo "== a clerk's day on a virtual screen (work folder $work)"
mkdir -p "$drives/c"
"$batch" --drives "$drives" --today 15.06.2017 make-demo --disk d >"$work/make-demo.log" 2>&1 || {
  cat "$work/make-demo.log"
  echo "0 passed, 1 failed"
  failed=1
  exit 1
}
period=$(tr -d '\r\n' <"$drives/c/A_Run/PomSoub/ObdobiZorW.Txt")
yy=${period% *}
mm=${period#* }

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(tr -d '\n' <"$work/display")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1
# Its own runtime folder: ZorW runs once per user and runtime folder, so a ZorW open elsewhere (or
# one still ending) does not stop this one.
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=xcb ZORW_DRIVES="$drives" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
"$zorw" d >"$work/zorw.log" 2>&1 &
zorw_pid=$!
pids+=($zorw_pid)


# --- the steps ---

s_login() {
  wait_window 'Vlozeni pristupoveho hesla' 30 >/dev/null || { echo "no login window"; return 1; }
  wait_active 'Vlozeni pristupoveho hesla' 10 || return 1
  keys ctrl+a
  type_text Admin
  keys Return
  type_text admin
  keys Return
  wait_gone 'Vlozeni pristupoveho hesla' 10 || return 1
  sleep 1
  settle "$main_title" 30 || return 1
}

step login s_login

# Ctrl+F1 until the code list titled $1 has the focus (a key pressed while the window is busy is
# lost), then $2 rows down from the first and Enter; back in the document window.
choose() {
  local i
  for i in 1 2 3; do
    keys ctrl+F1
    settle "$1" 8 >/dev/null && break
    [ "$i" -lt 3 ] || { echo "Ctrl+F1 did not open the code list \"$1\""; return 1; }
  done
  for ((i = 0; i < $2; i++)); do keys Down; done
  keys Return
  settle "$doc_title" 10
}

# A material of the list, chosen with Ctrl+F1 as the $1-th row below the first, then price $2 and
# quantity $3 typed; the cursor goes on to the next row's material.
enter_item() {
  local i
  choose 'Ciselnik .*Mater' "$1" || return 1
  keys Return Return Return
  type_text "$2"
  keys Return Return
  type_text "$3"
  keys Return Return Return
}

s_receipt() {
  menu 1 1 || return 1
  settle "$doc_title" 15 || return 1
  # Through the header to the number: a new number is "not found", then the movement type.
  keys Return Return Return Return Return Return
  settle "$doc_title" 5 || return 1
  choose 'Ciselnik .*DP' 1 || return 1
  keys ctrl+Tab
  enter_item 0 12.5 4 || return 1
  enter_item 1 3.2 100 || return 1
  enter_item 2 41 25.5 || return 1
}

# "Zobrazeni a tisk dokladu" (Tab from the empty item row to "Ulozeni dokladu", six more to it and
# Enter), "&Grafika", "Sestava" and "PDF" in the page window, the file named in "Save As"; "Ma byt
# zobrazen ?" answered no: a PDF is written.
s_print_pdf() {
  settle "$doc_title" 5 || return 1
  keys Tab Tab Tab Tab Tab Tab Tab Return
  settle 'Zobrazeni/Editace/Tisk' 15 || return 1
  keys alt+g
  settle 'Prevedeni textove sestavy' 15 || return 1
  click_in 'Prevedeni textove sestavy' 571 20 || return 1
  sleep 2
  click_in 'Prevedeni textove sestavy' 690 20 || return 1
  settle 'Save As|Ulo' 20 || return 1
  keys ctrl+a
  type_text "$work/receipt.pdf"
  keys Return
  local deadline=$((SECONDS + 60)) pdf=""
  while [ "$SECONDS" -le "$deadline" ]; do
    pdf=$(find "$work" -maxdepth 1 -iname 'receipt.pdf' | head -n 1)
    [ -n "$pdf" ] && [[ "$(active_name)" =~ ^ZorW$ ]] && break
    sleep 0.5
  done
  [ -n "$pdf" ] || { echo "no PDF was written"; return 1; }
  keys alt+n
  settle 'Prevedeni textove sestavy' 10 || return 1
  click_in 'Prevedeni textove sestavy' 795 20 || return 1
  settle 'Zobrazeni/Editace/Tisk' 10 || return 1
  keys alt+k
  settle "$doc_title" 10 || return 1
  echo "$pdf" >"$work/pdf-name"
  pdftotext -layout "$pdf" "$work/receipt-pdf.txt" || { echo "pdftotext cannot read $pdf"; return 1; }
}

# The text of the PDF holds the document's items and total.
s_pdf_text() {
  [ -s "$work/receipt-pdf.txt" ] || { echo "no PDF text"; return 1; }
  local line
  for line in '0001 +001000000001 +Plech ocelov. 4 mm .* 12,50 +KG +4,000 +50,00' \
    '0002 +002000000001 .* 3,20 +KS +100,000 +320,00' '0003 +003000000001 .* 41,00 +M +25,500 +1045,50' \
    'Celkem +1415,50'; do
    grep -Eq "$line" "$work/receipt-pdf.txt" ||
      { echo "the PDF's text has no line \"$line\": $(head -c 200 "$work/receipt-pdf.txt" | tr '\n\f' '  ')"; return 1; }
  done
}

s_save() {
  # Alt+F4 closes the window, which saves the document.
  keys alt+F4
  settle "$main_title" 15 || return 1
  local rows
  rows=$(movements_of 00001)
  [ -n "$rows" ] || { echo "document 00001 is not in the movement file"; return 1; }
  echo "$rows" | awk -F '\t' '{print $7, $15, $22, $24, $25}' >"$work/receipt.txt"
  local want
  want=$(printf '%s\n' "110 001000000001 12,50 4,000 50,00" "110 002000000001 3,20 100,000 320,00" \
    "110 003000000001 41,00 25,500 1045,50")
  local got
  got=$(sed 's/  */ /g' "$work/receipt.txt")
  [ "$got" = "$want" ] || { echo "the movement file holds:"; echo "$got"; echo "expected:"; echo "$want"; return 1; }
}

# An issue of 001000000001 for 100000 is refused: the window does
# not close (save); the same item for 1 is then saved.
s_issue_refused() {
  menu 1 1 || return 1
  settle "$doc_title" 15 || return 1
  keys Return Return Return Return Return Return
  settle "$doc_title" 5 || return 1
  type_text 520
  keys Return
  # "Vytvorit novy cenik ?" is answered yes.
  settle "$doc_title" 20 || return 1
  keys ctrl+Tab
  # An issue chooses from the unit's stock, whose first row is 001000000001.
  choose 'Ciselnik .*ZorWork' 0 || return 1
  keys Return Return Return Return Return
  type_text 100000
  keys Return
  settle "$doc_title" 5 || return 1
  shot issue-above-stock >/dev/null
  # Closing is refused with a warning that names the row and column (answered by settle).
  keys alt+F4
  sleep 1.5
  settle "$doc_title" 10 || { echo "the document window closed on an issue above the stock"; return 1; }
  grep -q '^\[issue-refused\] box "Radek: *1 .*Mnoz' "$work/boxes.txt" ||
    { echo "no warning named the refused quantity"; return 1; }
  [ -z "$(movements_of 00002)" ] || { echo "the issue above the stock was saved"; return 1; }
  type_text 1
  keys Return
  settle "$doc_title" 5 || return 1
  keys alt+F4
  settle "$main_title" 15 || return 1
  local got
  got=$(movements_of 00002 | awk -F '\t' '{print $7, $15, $24}' | sed 's/  */ /g')
  [ "$got" = "520 001000000001 1,000" ] || { echo "document 00002 holds \"$got\", not an issue of 1"; return 1; }
}

# Clicks the point $2,$3 of the window with the focus, titled $1 (buttons outside the focus chain).
click_in() {
  local window
  window=$(xdotool getactivewindow)
  [[ "$(xdotool getwindowname "$window")" =~ $1 ]] || { echo "\"$1\" has not the focus"; return 1; }
  xdotool mousemove --window "$window" "$2" "$3" click 1
  sleep 0.5
}

materials() { "$batch" --drives "$drives" table dump 'D:\QZorW\Cisel\Mater.Cds' 2>&1; }

# "Ciselniky" > "Materialy", "Editace" (clicked: no key reaches it), Insert, a new material typed
# with Enter between the values, Esc (as "Konec": stores the list and closes); the list reopened. The file holds the new row whole and the others unchanged.
s_codelist_add() {
  materials | sort >"$work/materials-before.txt"
  menu 6 5 || return 1
  settle 'Ciselnik .*Mater' 15 || return 1
  click_in 'Ciselnik' 466 66 || return 1
  keys Insert
  type_text 005000000099
  keys Return
  type_text 'Lepidlo disperzni'
  keys Return
  type_text 005
  keys Return
  type_text 005
  keys Return
  type_text KS
  keys Return
  shot codelist-typed >/dev/null
  keys Escape
  settle "$main_title" 20 || return 1
  menu 6 5 || return 1
  settle 'Ciselnik .*Mater' 15 || return 1
  shot codelist-reopened >/dev/null
  keys Escape
  settle "$main_title" 10 || return 1
  materials | sort >"$work/materials-after.txt"
  local added removed
  added=$(comm -13 "$work/materials-before.txt" "$work/materials-after.txt")
  removed=$(comm -23 "$work/materials-before.txt" "$work/materials-after.txt")
  local want
  want=$(printf '005000000099\tLepidlo disperzni\t005\t005\tKS')
  [ -z "$removed" ] || { echo "rows changed or lost:"; echo "$removed"; echo "rows now:"; echo "$added"; return 1; }
  [ "$(echo "$added" | sed 's/ *\t/\t/g; s/ *$//')" = "$want" ] ||
    { echo "the new row is \"$added\", not \"$want\""; return 1; }
}

# "Prehlady" > "Inventurni soupis", Enter on "Proved" (where the cursor starts): the inventory list
# the window computes is the one of zorw-batch inventory, record for record; Tab along the buttons to
# "Sestava" and Enter show it in the table screen; both closed with Alt+F4.
s_inventory() {
  menu 2 0 || return 1
  settle 'Inventurni soupis' 15 || return 1
  local list="$drives/c/A_Run/Work/ZorWork.Cds"
  touch "$work/before-inventory"
  keys Return
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -le "$deadline" ] && ! [ "$list" -nt "$work/before-inventory" ]; do sleep 0.3; done
  settle 'Inventurni soupis' 20 || return 1
  [ "$list" -nt "$work/before-inventory" ] || { echo "\"Proved\" wrote no inventory list"; return 1; }
  "$batch" --drives "$drives" table dump "$list" >"$work/inventory-window.txt" 2>&1
  "$batch" --drives "$drives" inventory "$work/inventory.Cds" >/dev/null 2>&1 &&
    "$batch" --drives "$drives" table dump "$work/inventory.Cds" >"$work/inventory-batch.txt" 2>&1
  cmp -s "$work/inventory-window.txt" "$work/inventory-batch.txt" ||
    { echo "the window's inventory list differs from zorw-batch inventory:"; diff "$work/inventory-window.txt" "$work/inventory-batch.txt" | head -n 8; return 1; }
  grep -q '001000000001' "$work/inventory-window.txt" || { echo "the inventory list is empty"; return 1; }
  keys Tab Tab Tab Return
  settle 'ZorW +C:.*ZorWork' 20 || return 1
  shot inventory-table-screen >/dev/null
  keys alt+F4
  settle 'Inventurni soupis' 10 || return 1
  keys alt+F4
  settle "$main_title" 10 || return 1
}

# "Prevody" > "Ucetnictvi", "Vytvoreni souboru" (Tab, Space): the transfer file of the period is
# built; its table has the 16 fields of the transfer and the receipt's lines.
s_transfer() {
  menu 4 0 || return 1
  settle 'Prevod do ucetnictvi' 15 || return 1
  keys Tab space
  local deadline=$((SECONDS + 30)) file=""
  while [ "$SECONDS" -le "$deadline" ]; do
    file=$(find "$drives/d/QZorW/Prevody" -iname '*.cds' -newer "$work/make-demo.log" 2>/dev/null | head -n 1)
    [ -n "$file" ] && break
    sleep 0.5
  done
  # The table browser shows the file just built (its title names it); Alt+F4 closes it.
  local i browser=0
  for ((i = 0; i < 20; i++)); do
    if [[ "$(active_name)" == *Prevody* ]]; then
      browser=1
      keys alt+F4
      break
    fi
    sleep 0.5
  done
  sleep 1
  settle 'Prevod do ucetnictvi' 20 >/dev/null
  keys Escape
  settle "$main_title" 10 || return 1
  [ -n "$file" ] || { echo "no transfer file in D:\\QZorW\\Prevody"; return 1; }
  [ "$browser" -eq 1 ] || { echo "the table browser did not show the transfer file"; return 1; }
  local dos_name="D:\\QZorW\\Prevody\\$(basename "$file")"
  echo "transfer file $dos_name"
  "$batch" --drives "$drives" table dump "$dos_name" --header >"$work/transfer.txt" 2>&1
  local fields rows
  fields=$(head -n 1 "$work/transfer.txt" | awk -F '\t' '{print NF}')
  rows=$(($(wc -l <"$work/transfer.txt") - 1))
  [ "$fields" -eq 16 ] || { echo "the transfer table has $fields fields, not 16: $(head -n 1 "$work/transfer.txt")"; return 1; }
  [ "$rows" -gt 0 ] || { echo "the transfer file is empty"; return 1; }
}

# "Uzaverka" > "Mesicni": the question answered yes, Tab to "Proved" and Enter (Space when Enter
# is ignored, noted for the step enter-presses-proved). The next period becomes the current one and
# the month's closing balance holds the receipt and the issue.
s_closing() {
  menu 5 0 || return 1
  settle 'Mesicni uzaverka' 15 || return 1
  keys Tab Return
  touch "$work/enter-tried"
  local deadline=$((SECONDS + 5))
  while [ "$SECONDS" -le "$deadline" ] && grep -q "^$yy $mm" "$drives/c/A_Run/PomSoub/ObdobiZorW.Txt"; do sleep 0.3; done
  if grep -q "^$yy $mm" "$drives/c/A_Run/PomSoub/ObdobiZorW.Txt"; then
    touch "$work/enter-ignored"
    settle 'Mesicni uzaverka' 5 >/dev/null
    keys space
  fi
  deadline=$((SECONDS + 30))
  while [ "$SECONDS" -le "$deadline" ] && grep -q "^$yy $mm" "$drives/c/A_Run/PomSoub/ObdobiZorW.Txt"; do sleep 0.3; done
  settle 'Mesicni uzaverka' 10 >/dev/null
  keys Escape
  settle "$main_title" 10 || return 1
  local now
  now=$(tr -d '\r\n' <"$drives/c/A_Run/PomSoub/ObdobiZorW.Txt")
  [ "$now" = "$yy $(printf '%02d' $((10#$mm + 1)))" ] || { echo "the period is \"$now\" after the closing"; return 1; }
  local m want got
  # The previous month's closing balance plus the receipt, less the issue.
  for m in "001000000001 3" "002000000001 100" "003000000001 25.5"; do
    set -- $m
    want=$(balance_of "${yy}$(printf '%02d' $((10#$mm - 1)))" "$1" | awk -v d="$2" '{printf "%.3f", $1 + d}')
    got=$(balance_of "${yy}${mm}" "$1" | awk '{printf "%.3f", $1}')
    [ "$got" = "$want" ] || { echo "$1: the month's closing balance holds $got, expected $want"; return 1; }
  done
}

# The quantity of material $2 of the unit 01 11 01 in the balance file of YYMM $1.
balance_of() {
  "$batch" --drives "$drives" table dump "D:\\QZorW\\Data\\${1}01ZorS.Cds" 2>/dev/null |
    awk -F '\t' -v m="$2" '$3 == "01" && $4 == "11" && $5 == "01" && $6 == m {gsub(/ /, "", $12); sub(/,/, ".", $12); print $12}'
}

s_enter_presses_proved() {
  [ -e "$work/enter-tried" ] || { echo "the closing window was not reached"; return 1; }
  [ ! -e "$work/enter-ignored" ] || { echo "Enter on the focused \"Proved\" of the closing did nothing"; return 1; }
}

step receipt s_receipt
step print-pdf s_print_pdf
step pdf-text s_pdf_text
step save s_save
step issue-refused s_issue_refused
step codelist-add s_codelist_add
step inventory s_inventory
step transfer s_transfer
step closing s_closing
step enter-presses-proved s_enter_presses_proved

hold

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
