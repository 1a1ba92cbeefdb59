#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the fuzzers and the demo need. Idempotent.
set -euo pipefail
PACKAGES=(
  cmake g++ make ninja-build pkg-config
  clang libclang-rt-14-dev clang-format ccache
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-translations-l10n
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev
  libsodium-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth openbox xdotool x11-utils imagemagick
  poppler-utils
  desktop-file-utils xdg-user-dirs
  libxlsxwriter-dev libzip-dev libexpat1-dev
  libreoffice-writer-nogui libreoffice-calc-nogui
  ghostscript unzip
  time
  glusterfs-server glusterfs-client fuse3
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
