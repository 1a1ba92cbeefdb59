# The transfer to accounting (`transfer`): each movement of the month in file order as two account
# lines, batches of 500 lines from 53001, the accounts from the first accounting rule of the movement
# type and material group. In SQL: the same lines from the movement file and the year's rules list.
zorw_cmd=(--user Admin transfer)
rules="$data/../Cisel/${period:0:2}Ucto.Cds"
transfer_file() { ls "$data/../Prevody/${period}"*ZorWUctPr.Cds; }
prepare() { if [ "$1" = zorw ]; then rm -f "$data/../Prevody/${period}"*ZorWUctPr.Cds; fi; }
sqlite_sql="attach '$movements' as m; attach '$rules' as u;
with r as (select rtrim(coalesce(f1, '')) t, rtrim(coalesce(f2, '')) g, f3 a1, f4 a2, min(rec)
             from u.records group by 1, 2),
mv as (select *, row_number() over (order by rec) - 1 i from m.records),
lines as (
  select mv.*, side, case when side = 0 then coalesce(r.a1, '      ') else coalesce(r.a2, '      ') end acct
    from mv left join r on r.t = rtrim(coalesce(mv.f7, '')) and r.g = rtrim(coalesce(mv.f18, ''))
    cross join (select 0 side union all select 1))
select $(txt f1), $(txt f2), $(txt "f3 || f4 || f5 || '5301'"), printf('%05d', 53001 + i / 250),
       printf('%04d', 2 * (i % 250) + 1 + side), $(txt f3), $(txt f4), $(txt f5), $(txt acct),
       case when substr(acct, 1, 1) in ('5', '6') then $(txt f19) else '' end, $(txt f6),
       case when substr(acct, 1, 1) in ('5', '6') then $(txt f21) else '' end,
       case when side = 0 then $(num f25) else 0 end, case when side = 1 then $(num f25) else 0 end,
       '$today', $(txt "substr(coalesce(f15, '') || ' - ' || coalesce(f16, ''), 1, 50)")
  from lines order by i, side;"

compare() {
  local columns=() f
  for f in $(seq 1 16); do
    case $f in 13 | 14) columns+=("$(num "f$f")") ;; *) columns+=("$(txt "f$f")") ;; esac
  done
  dump "$(transfer_file)" "${columns[@]}" > "$out/zorw.tsv"
  same "$out/zorw.tsv" "$out/sqlite.tsv"
}
