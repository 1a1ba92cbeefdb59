#!/usr/bin/env bash
# Runs ZorW on a demo data disk: installs what is missing, builds the program, prepares drive D of the
# drive map with the shared tree and starts "ZorW d". Without a display it says how to start it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

echo "== building ZorW"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(ZorW)
if grep -q 'zorw-batch' build/build.ninja 2>/dev/null; then targets+=(zorw-batch); fi
cmake --build build --target "${targets[@]}" -j "$(nproc)"

drives="${ZORW_DRIVES:-${XDG_DATA_HOME:-$HOME/.local/share}/zorw/drives}"
export ZORW_DRIVES="$drives"
disk="$drives/d"
mkdir -p "$disk" "$drives/c"

echo "== demo data disk: D: = $disk"
batch=build/src/programs/batch/zorw-batch
help_text=""
[ -x "$batch" ] && help_text=$("$batch" help 2>&1 || true)
if [ -f "$disk/QZorW/PomSoub/ZorInic.TXT" ]; then
  # An existing demo disk keeps the work done on it; delete $disk to start afresh.
  echo "   (kept as it is; delete $disk for a fresh demo disk)"
elif [[ "$help_text" == *make-demo* ]]; then
  "$batch" make-demo --disk d
else
  # The shared tree and the organisation file; the program copies and creates the rest at start.
  for sub in Programy DefSoub PomSoub KvdSoub RidSoub Cisel Dokum Xml Dbf Csv Prevody Archiv Data; do
    mkdir -p "$disk/QZorW/$sub"
  done
  mkdir -p "$disk/#_Dire_Ziravu_Zovi"
  init="$disk/QZorW/PomSoub/ZorInic.TXT"
  if [ ! -f "$init" ]; then
    printf '01 Rurozudo dudorovur - demonstracni podnik\r\n02 Sprava skladu\r\n03 Stredisko material\r\nC:\\ZOR\r\n' >"$init"
  fi
  period_file="$disk/QZorW/PomSoub/ZorObd.Txt"
  [ -f "$period_file" ] || printf '%s\r\n' "$(date +'%y %m')" >"$period_file"
fi

# The demo login: the initial administrator of the installation settings (ZorW.ini), Admin by default.
ini="$drives/c/A_Run/PomSoub/ZorW.ini"
admin_name=Admin
admin_password=admin
if [ -f "$ini" ]; then
  v=$(sed -n 's/^[[:space:]]*[Aa][Dd][Mm][Ii][Nn][Nn][Aa][Mm][Ee][[:space:]]*=[[:space:]]*//p' "$ini" | tr -d '\r' | tail -n1)
  [ -n "$v" ] && admin_name="$v"
  v=$(sed -n 's/^[[:space:]]*[Aa][Dd][Mm][Ii][Nn][Pp][Aa][Ss][Ss][Ww][Oo][Rr][Dd][[:space:]]*=[[:space:]]*//p' "$ini" | tr -d '\r' | tail -n1)
  [ -n "$v" ] && admin_password="$v"
fi
echo "== demo login"
if [ -e "$drives/c/A_Run/PristPr/QZor.H" ]; then
  echo "   the user list of this workstation exists already; log in with a user of it"
  echo "   (the first start created it with user '$admin_name')"
else
  if [ "$admin_password" = admin ]; then
    echo "   user '$admin_name', password 'admin' (the installation's default initial administrator;"
    echo "   change it with Ctrl+Alt+A in the main window)"
  else
    echo "   user '$admin_name' with the password set as AdminPassword in $ini"
  fi
fi

program=build/src/programs/app/ZorW
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "== no display: this machine has no X or Wayland display to show the windows on."
  echo "   Start it under a virtual X server instead:"
  echo "     ZORW_DRIVES='$drives' xvfb-run -a -s '-screen 0 1024x768x24' $program d"
  exit 0
fi
echo "== starting ZorW d"
exec "$program" d
