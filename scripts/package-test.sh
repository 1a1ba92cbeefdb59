#!/usr/bin/env bash
# CI step: builds the package from the build tree, installs it with apt-get, and runs the installed
# programs: zorw-batch --help, the installation onto a temporary drive map, the written desktop
# entry checked and its Exec line started (ZorW reaches its login window), ZorWSet offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh | tail -1)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ZORW_DRIVES=$tmp/drives XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config HOME=$tmp/home
export QT_QPA_PLATFORM=offscreen
mkdir -p "$ZORW_DRIVES/c" "$HOME"

/usr/bin/zorw-batch --help | grep -q 'install SOURCE-DIR DRIVE'
/usr/bin/zorw-batch install /usr/share/zorw d --centre "02 Sklad"
disk=$ZORW_DRIVES/d/QZorW
grep -q '^02 Sklad' "$disk/PomSoub/ZorInic.TXT"
[ -s "$disk/PomSoub/ZorObd.Txt" ]
for exe in ZorW Kvadra Notar Lyrad Quirv Pictor Optik Sonar Ostra Vidnar Prelo; do
  [ -x "$disk/Programy/$exe.Exe" ] || { echo "missing $exe.Exe" >&2; exit 1; }
done
entry=$XDG_DATA_HOME/applications/ZorW_D.desktop
desktop-file-validate "$entry"
cmp "$entry" "$HOME/Desktop/ZorW_D.desktop"
# The drive map is handed over because it is not the usual one of this user.
grep -qx "Exec=env ZORW_DRIVES=$ZORW_DRIVES $disk/Programy/ZorW.Exe d" "$entry"
grep -qx "Path=$disk" "$entry"

# ZorW started as the entry starts it stays up at its login window; ZorWSet stays up too.
code=0
(cd "$disk" && timeout 5 env "ZORW_DRIVES=$ZORW_DRIVES" "$disk/Programy/ZorW.Exe" d) || code=$?
[ "$code" -eq 124 ] || { echo "ZorW ended with $code" >&2; exit 1; }
code=0
timeout 3 /usr/bin/ZorWSet || code=$?
[ "$code" -eq 124 ] || { echo "ZorWSet ended with $code" >&2; exit 1; }
[ -f /usr/share/applications/zorwset.desktop ] && desktop-file-validate /usr/share/applications/zorwset.desktop
man -w zorw-batch >/dev/null 2>&1 || [ -f /usr/share/man/man1/zorw-batch.1.gz ]
echo "package: installed and running ($deb)"
