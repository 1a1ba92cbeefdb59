# The inventory list by company and material group (`inventory --level zavod --groups`): the current
# balances reduced to company .. amount and sorted by company, group, material code, name, class,
# administration and centre; in SQL the balances' sums (rows/balances.sh) in that order.
source bench/listings/rows/balances.sh
zorw_cmd=(inventory "$out/inventory.Cds" --level zavod --groups)
sqlite_sql="attach '$balances' as b; attach '$movements' as m;
with bal as ($balance_sql)
select c, grp, mat, name, cls, a, s, price, mj, q, am from bal order by c, grp, mat, name, cls, a, s;"

compare() {
  dump "$out/inventory.Cds" "$(txt f1)" "$(txt f2)" "$(txt f3)" "$(txt f4)" "$(txt f5)" "$(txt f6)" \
    "$(txt f7)" "$(num f8)" "$(txt f9)" "$(num f10)" "$(num f11)" > "$out/zorw.tsv"
  same "$out/zorw.tsv" "$out/sqlite.tsv"
}
