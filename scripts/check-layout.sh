#!/usr/bin/env bash
# The source tree's floors, lowest first: src/engine < src/qt < src/windows < src/programs.
# Fails when
#  - a folder src/FLOOR/LIB is missing from the README's "Where the code lives" list, or that section
#    names a folder src/FLOOR/LIB that does not exist, or a floor is not one of the four;
#  - a library's name is used on two floors (includes name the library only: "stock/x.h");
#  - a file of a floor includes a header of a library on a floor above it.
set -euo pipefail
cd "$(dirname "$0")/.."
floors=(engine qt windows programs)
status=0

declare -A floor_of  # library name -> floor index
for dir in src/*/; do
  floor=$(basename "$dir")
  index=-1
  for i in "${!floors[@]}"; do [ "${floors[$i]}" = "$floor" ] && index=$i; done
  if [ "$index" -lt 0 ]; then
    echo "src/$floor is not a floor (engine, qt, windows, programs)"
    status=1
    continue
  fi
  for lib_dir in "$dir"*/; do
    lib=$(basename "$lib_dir")
    if [ -n "${floor_of[$lib]:-}" ]; then
      echo "library name $lib is used on two floors: src/${floors[${floor_of[$lib]}]}/$lib and src/$floor/$lib"
      status=1
    fi
    floor_of[$lib]=$index
  done
done

# The README's list: every folder named in the section, compared with the folders that exist.
section=$(awk '/^## Where the code lives/ { on = 1; next } /^## / { on = 0 } on' README.md)
if [ -z "$section" ]; then
  echo "README.md has no section \"Where the code lives\""
  exit 1
fi
named=$(grep -oE '`src/[a-z_]+/[a-z_]+`' <<<"$section" | tr -d '`' | sort -u)
listed=$(grep -oE '^- `src/[a-z_]+/[a-z_]+`' <<<"$section" | sed -E 's/^- `//; s/`$//' | sort)
present=$(for lib in "${!floor_of[@]}"; do echo "src/${floors[${floor_of[$lib]}]}/$lib"; done | sort)
while IFS= read -r folder; do
  [ -n "$folder" ] || continue
  grep -qxF "$folder" <<<"$listed" || { echo "README.md, \"Where the code lives\": no line for $folder"; status=1; }
done <<<"$present"
while IFS= read -r folder; do
  [ -n "$folder" ] || continue
  grep -qxF "$folder" <<<"$present" || { echo "README.md, \"Where the code lives\": $folder does not exist"; status=1; }
done <<<"$named"
duplicates=$(uniq -d <<<"$listed")
if [ -n "$duplicates" ]; then
  echo "README.md, \"Where the code lives\": more than one line for $duplicates"
  status=1
fi

# No floor includes a header of a floor above it.
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  rest=${rest#*:}
  lib=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/' <<<"$rest")
  [ -n "${floor_of[$lib]:-}" ] || continue
  file_lib=$(cut -d/ -f3 <<<"$file")
  file_floor=${floor_of[$file_lib]:-}
  [ -n "$file_floor" ] || continue
  if [ "${floor_of[$lib]}" -gt "$file_floor" ]; then
    echo "$hit: src/${floors[$file_floor]} includes src/${floors[${floor_of[$lib]}]}/$lib"
    status=1
  fi
done < <(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' -- 'src/*' || true)
exit $status
