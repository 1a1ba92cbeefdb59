#!/usr/bin/env bash
# Takes the README's pictures of the windows under a virtual X server, so that they can be remade
# after every change of a window: builds the programs, makes a demo data disk (zorw-batch make-demo,
# period 17 05) on a temporary drive map, logs in as the installation's first administrator and saves
# the windows of a clerk's day: the login, the main window, the material code list in edit mode, the
# inventory window and its list in the table screen, the output dialog with the inventory report and
# its page window, the regleta, month closing and transfer windows, the document window, the table
# browser and ZorWSet, as docs/screenshots/*.png (optimised when optipng or pngquant is installed).
#
#   bash scripts/screenshots.sh [OUT-DIR]        (default: docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--inside-x" ]; then
  out=$(realpath -m "${1:-docs/screenshots}")
  build=${ZORW_BUILD_DIR:-build}
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
  done
  echo "== building"
  [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  nice cmake --build "$build" -j 2 --target zorw-batch ZorW ZorWSet zorw-kvadra readme_shots
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "== demo data disk"
  mkdir -p "$work/drives/c"
  "$build/src/programs/batch/zorw-batch" --drives "$work/drives" --today 15.06.2017 make-demo --disk d
  # Back to May, whose movements the listings show (June holds only its opening balance).
  printf '17 05\r\n' >"$work/drives/c/A_Run/PomSoub/ObdobiZorW.Txt"
  mkdir -p "$out"
  echo "== pictures into $out"
  ZORW_DRIVES="$work/drives" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside-x "$out" "$build" "$work"
  if command -v optipng >/dev/null; then
    optipng -quiet -o2 "$out"/*.png
  elif command -v pngquant >/dev/null; then
    pngquant --force --skip-if-larger --ext .png 256 "$out"/*.png || true
  elif command -v mogrify >/dev/null; then
    # ImageMagick (there for import): 256 colours are plenty for windows.
    mogrify -colors 256 -define png:format=png8 "$out"/*.png
  fi
  ls -l "$out"
  exit 0
fi

# Inside the virtual X server: $2 the output folder, $3 the build folder, $4 the work folder.
out=$2
build=$3
work=$4
export QT_QPA_PLATFORM=xcb
"$build/tests/app/readme_shots" "$out" 2>"$work/readme_shots.log" || {
  cat "$work/readme_shots.log" >&2
  exit 1
}

# A program as the desktop shows it, taken from the screen: $1 the picture's name, $2 the window's
# title, then the program and its arguments.
take() {
  local name=$1 title=$2 pid window
  shift 2
  "$@" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n1)
  sleep 1
  [ -n "$window" ] && import -window "$window" "$out/$name.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  [ -n "$window" ] || { echo "screenshots: no window \"$title\"" >&2; exit 1; }
}

take zorwset "Instalace programu ZorW" "$build/src/programs/installer/ZorWSet"
# The table browser on the material code list, as the program hands a table over.
take browser "Mater" "$build/src/programs/app/zorw-kvadra" 'D:\QZorW\Cisel\Mater.Cds' 'D:\QZorW\DefSoub\Mater.Def' Zobrazeni
