# The regleta by company (`regleta --level zavod`): per material its opening-balance rows
# ("Poc.stav"), the month's movements and its current-balance rows ("Akt.stav") in movement layout
# without year and month, sorted by company, material code, name, class, administration and centre,
# each material's rows in that order. In SQL: the three sets of rows with their generated document
# and item numbers, ordered the same way.
source bench/listings/rows/balances.sh
zorw_cmd=(regleta "$out/regleta.Cds" --level zavod)
d=${today}
sqlite_sql="attach '$balances' as b; attach '$movements' as m;
with cur as ($balance_sql),
rows as (
  select 0 src, rec seq, f3 c, f4 a, f5 s, printf('%05d', (rn - 1) / 500 + 1) doc, '100' typ,
         f3 pc, f4 pa, f5 ps, 'Poc.stav' txt, '$d' dat, '' link, printf('%04d', (rn - 1) % 500 + 1) item,
         f6 mat, f7 name, f8 cls, f9 grp, '' k1, '' k2, '' k3, $(num f10) price, f11 mj, $(num f12) q,
         $(num f13) am, '' note
    from (select *, row_number() over (order by rec) rn from b.records)
  union all
  select 1, rec, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21,
         $(num f22), f23, $(num f24), $(num f25), f26
    from m.records
  union all
  select 2, rn, c, a, s, printf('%05d', (rn - 1) / 500 + 1), '100', c, a, s, 'Akt.stav', '$d', '',
         printf('%04d', (rn - 1) % 500 + 1), mat, name, cls, grp, '', '', '', price, mj, q, am, ''
    from (select *, row_number() over (order by c, a, s, mat, name, cls, grp, mj) rn from cur))
select $(txt c), $(txt mat), $(txt name), $(txt cls), $(txt a), $(txt s), $(txt doc), $(txt typ),
       $(txt pc), $(txt pa), $(txt ps), $(txt txt), $(txt dat), $(txt link), $(txt item), $(txt grp),
       $(txt k1), $(txt k2), $(txt k3), price, $(txt mj), q, am, $(txt note)
  from rows order by rtrim(c), rtrim(mat), rtrim(name), rtrim(cls), rtrim(a), rtrim(s), src, seq;"

compare() {
  local columns=() f
  for f in $(seq 1 24); do
    case $f in 20 | 22 | 23) columns+=("$(num "f$f")") ;; *) columns+=("$(txt "f$f")") ;; esac
  done
  dump "$out/regleta.Cds" "${columns[@]}" > "$out/zorw.tsv"
  same "$out/zorw.tsv" "$out/sqlite.tsv"
}
