#!/bin/bash
# shellcheck disable=SC2016  # the stubs and the expected texts are written literally
# The outside programs of the data disk (Programy/*.Exe): each one ZorW or the output dialog starts
# exists, and starts the desktop's program of its kind with the path as one argument, ZorW's own
# editor where the desktop has no editor, and the print console prints through lp.
set -euo pipefail
programs=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for exe in ZorW Notar Lyrad Quirv Pictor Optik Sonar Ostra Vidnar Prelo; do
  [ -x "$programs/$exe.Exe" ] || fail "$exe.Exe missing or not executable"
done

# Stub programs record their name, arguments (one per line) and working directory.
stub() {
  printf '#!/bin/sh\n{ echo "%s"; for a in "$@"; do echo "[$a]"; done; echo "cwd=$(pwd)"; } > "%s/ran"\n' \
    "$2" "$work" > "$1/$2"
  chmod +x "$1/$2"
}
tools() {
  mkdir -p "$1"
  for t in sh dirname basename cat wc iconv; do ln -sf "$(command -v $t)" "$1/$t"; done
}
desk="$work/desk"
tools "$desk"
for p in gnome-text-editor lowriter gimp eog vlc ZorWEdit xdg-open; do stub "$desk" "$p"; done
bare="$work/bare"
tools "$bare"
for p in ZorWEdit xdg-open; do stub "$bare" "$p"; done

data="$work/Moje data"
mkdir -p "$data"
report="$data/Sestava \$(x) 100%.Ses"
printf 'Z\xe1sobn\xed list\r\n\f\r\n' > "$report"

expect() {  # expect PATH EXE ARG... -- LINES
  local path=$1 exe=$2
  shift 2
  local args=()
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  rm -f "$work/ran"
  (cd "$work" && PATH="$path" "$programs/$exe" "${args[@]}") || fail "$exe exited $?"
  local want
  want=$(printf '%s\n' "$@")
  [ "$(cat "$work/ran")" = "$want" ] || fail "$exe ran: $(cat "$work/ran") instead of: $want"
}

expect "$desk" Notar.Exe "$data" -- gnome-text-editor "cwd=$data"
expect "$desk" Lyrad.Exe "$data" -- lowriter "cwd=$data"
expect "$desk" Quirv.Exe "$data" -- lowriter "cwd=$data"
expect "$desk" Pictor.Exe "$data/page.bmp" -- gimp "[$data/page.bmp]" "cwd=$work"
expect "$desk" Optik.Exe -- eog "cwd=$work"
expect "$desk" Sonar.Exe -- vlc "cwd=$work"
expect "$desk" Ostra.Exe "$report" -- lowriter "[$report]" "cwd=$work"
expect "$desk" Vidnar.Exe "$report" -- ZorWEdit "[$report]" "cwd=$work"
# A desktop without editors and viewers: ZorW's own editor, else the desktop's opener.
expect "$bare" Notar.Exe "$data" -- ZorWEdit "cwd=$data"
expect "$bare" Ostra.Exe "$report" -- ZorWEdit "[$report]" "cwd=$work"
expect "$bare" Optik.Exe -- xdg-open "[$work]" "cwd=$work"
expect "$bare" Pictor.Exe "$data/page.bmp" -- xdg-open "[$data/page.bmp]" "cwd=$work"

# The print console: the report in UTF-8 to the one queue, titled by the file's name.
printf '#!/bin/sh\necho queue1\n' > "$bare/lpstat"
printf '#!/bin/sh\n{ for a in "$@"; do echo "[$a]"; done; cat; } > "%s/printed"\n' "$work" > "$bare/lp"
chmod +x "$bare/lpstat" "$bare/lp"
(PATH="$bare" DISPLAY='' WAYLAND_DISPLAY='' "$programs/Prelo.Exe" "$report") || fail "Prelo exited $?"
want=$(printf '[-t]\n[Sestava $(x) 100%%.Ses]\n[-o]\n[document-format=text/plain]\nZásobní list\r\n\f\r')
[ "$(cat "$work/printed")" = "$want" ] || fail "Prelo printed: $(cat "$work/printed")"
printf '#!/bin/sh\nexit 1\n' > "$bare/lpstat"
if out=$(PATH="$bare" DISPLAY='' WAYLAND_DISPLAY='' "$programs/Prelo.Exe" "$report" 2>&1); then
  fail "Prelo without printers succeeded"
fi
[[ "$out" == *"Neni nastavena zadna tiskarna !"* ]] || fail "Prelo said: $out"
echo "launchers: all passed"
