# The movements of every month up to the current period (`movements 0000 PERIOD`): each month's
# movement file appended in period order into one table, its records as they are stored. In SQL: each
# month's records in record order, one month after another.
zorw_cmd=(movements 0000 "$period" "$out/movements.Cds")
columns=()
for f in $(seq 1 26); do columns+=("$(txt "f$f")"); done
sqlite_sql=""
for file in "$data"/[0-9][0-9][0-9][0-9]01ZorO.Cds; do
  name=$(basename "$file")
  if [[ "${name:0:4}" > "$period" ]]; then continue; fi
  sqlite_sql+="attach '$file' as m; select $(IFS=,; echo "${columns[*]}") from m.records order by rec; detach m;
"
done

compare() {
  dump "$out/movements.Cds" "${columns[@]}" > "$out/zorw.tsv"
  same "$out/zorw.tsv" "$out/sqlite.tsv"
}
