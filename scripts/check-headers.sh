#!/usr/bin/env bash
# A library's internal headers (src/FLOOR/LIB/internal/) are included only by that library's own files.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r line; do
  file=${line%%:*}
  lib=$(sed -E 's#.*"([a-z_]+)/internal/.*#\1#' <<<"$line")
  case "$file" in
    src/*/"$lib"/*) ;;
    *) echo "internal header of $lib included outside it: $line"; status=1 ;;
  esac
done < <(git grep -n '#include "[a-z_]*/internal/' -- src tests fuzz bench || true)
exit $status
