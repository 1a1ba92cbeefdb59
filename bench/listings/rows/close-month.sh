# The monthly closing (`close-month`): the current balances written as the next month's opening
# balance file (the workstation's period is set back after each run). In SQL: the balances' sums
# (rows/balances.sh) written into a new table file.
source bench/listings/rows/balances.sh
zorw_cmd=(--user Admin close-month)
# The next month's opening balance is named with the closed month; December's with month 00 of the
# next year.
if [ "${period:2:2}" = 12 ]; then
  next="$data/$(printf '%02d' $((10#${period:0:2} + 1)))0001ZorS.Cds"
else
  next="$data/${period}01ZorS.Cds"
fi
prepare() { if [ "$1" = zorw ]; then rm -f "$next"; else rm -f "$out/closing.Cds"; fi; }
sqlite_sql="attach '$balances' as b; attach '$movements' as m; attach '$out/closing.Cds' as o;
create table o.records as $balance_sql;"

compare() {
  dump "$next" "${balance_columns[@]}" > "$out/zorw.tsv"
  sqlite3 -batch -separator $'\t' "$out/closing.Cds" "select * from records order by rowid" > "$out/sqlite.tsv"
  same "$out/zorw.tsv" "$out/sqlite.tsv"
}
