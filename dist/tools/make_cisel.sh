#!/usr/bin/env bash
# Makes the installation's code lists for all years (dist/QZorW/Cisel: DP.Cds, MJ.Cds and an empty
# Mater.Cds that the store fills) from their sources in dist/tables with `zorw-batch table load`.
# The per-year lists (MatSk, Cinn, Konta, Ucto) are made by the installer and the demo for their own
# year from the same sources.
#
#   bash dist/tools/make_cisel.sh [path/to/zorw-batch]   (default: build/src/programs/batch/zorw-batch)
set -euo pipefail
batch=$(realpath "${1:-build/src/programs/batch/zorw-batch}")
cd "$(dirname "$0")/.."
drives=$(mktemp -d)
trap 'rm -rf "$drives"' EXIT
mkdir -p QZorW/Cisel
empty="$drives/empty.tsv"
: > "$empty"
for list in DP MJ Mater; do
  source="$PWD/tables/$list.tsv"
  [ -f "$source" ] || source="$empty"
  rm -f "QZorW/Cisel/$list.Cds"
  "$batch" --drives "$drives" table load "$PWD/QZorW/DefSoub/$list.Def" "$source" "$PWD/QZorW/Cisel/$list.Cds"
done
ls -l QZorW/Cisel
