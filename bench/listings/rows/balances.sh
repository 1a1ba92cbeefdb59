# The yardstick: the current balances (opening balance plus the month's movements, per unit and
# material) as `balances` writes them, against the same sums in SQL.
zorw_cmd=(balances "$out/balances.Cds")

# Integer sums (quantity in thousandths, amount in hundredths) per unit and material; groups whose
# quantity and amount both net to zero have no row; price = amount / quantity, half away from zero.
balance_sql="
with rows as (
  select f3 c, f4 a, f5 s, f6 mat, f7 name, f8 cls, f9 grp, f11 mj, $(num f12) q, $(num f13) am
    from b.records
  union all
  select f3, f4, f5, f15, f16, f17, f18, f23,
         (case when substr(f7, 1, 1) >= '5' then -1 else 1 end) * $(num f24),
         (case when substr(f7, 1, 1) >= '5' then -1 else 1 end) * $(num f25)
    from m.records),
sums as (
  select c, a, s, mat, name, cls, grp, mj, sum(q) q, sum(am) am from rows
   group by c, a, s, mat, name, cls, grp, mj having sum(q) != 0 or sum(am) != 0)
select rtrim(c) c, rtrim(a) a, rtrim(s) s, rtrim(mat) mat, rtrim(name) name, rtrim(cls) cls,
       rtrim(grp) grp,
       case when q = 0 then 0 else
         (case when (am < 0) != (q < 0) then -1 else 1 end) * ((2 * abs(am) * 1000 + abs(q)) / (2 * abs(q)))
       end price,
       rtrim(mj) mj, q, am
  from sums order by c, a, s, mat, name, cls, grp, mj"
sqlite_sql="attach '$balances' as b; attach '$movements' as m; $balance_sql;"

# Our balance table in the same form: fields 3-13 (year and month are the period's).
balance_columns=("$(txt f3)" "$(txt f4)" "$(txt f5)" "$(txt f6)" "$(txt f7)" "$(txt f8)" "$(txt f9)"
  "$(num f10)" "$(txt f11)" "$(num f12)" "$(num f13)")
compare() {
  dump "$out/balances.Cds" "${balance_columns[@]}" > "$out/zorw.tsv"
  same "$out/zorw.tsv" "$out/sqlite.tsv"
}
