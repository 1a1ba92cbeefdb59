# The overview of opening balances and movements (`overview stavy-obraty`): the current period's
# opening balance as movement rows (documents of 500 items, type "100", text "Poc.stav", today's
# date), then the month's movements as stored. In SQL: the same rows in that order.
zorw_cmd=(overview stavy-obraty "$out/overview.Cds")
columns=()
for f in $(seq 1 26); do columns+=("$(txt "f$f")"); done
sqlite_sql="attach '$balances' as b; attach '$movements' as m;
select $(txt f1), $(txt f2), $(txt f3), $(txt f4), $(txt f5), printf('%05d', (rn - 1) / 500 + 1), '100',
       $(txt f3), $(txt f4), $(txt f5), 'Poc.stav', '$today', '', printf('%04d', (rn - 1) % 500 + 1),
       $(txt f6), $(txt f7), $(txt f8), $(txt f9), '', '', '', $(txt f10), $(txt f11), $(txt f12),
       $(txt f13), ''
  from (select *, row_number() over (order by rec) rn from b.records) order by rec;
select $(IFS=,; echo "${columns[*]}") from m.records order by rec;"

compare() {
  dump "$out/overview.Cds" "${columns[@]}" > "$out/zorw.tsv"
  same "$out/zorw.tsv" "$out/sqlite.tsv"
}
