# The manual archiving (`archive`): a new generation of the current period's opening balance and
# movement files in \QZorW\Archiv (none there before each run). In SQL: both files copied whole into
# new database files (VACUUM INTO). Both copies must hold the originals' records.
zorw_cmd=(--user Admin archive)
archive="$data/../Archiv"
prepare() { if [ "$1" = zorw ]; then rm -f "$archive"/*; else rm -f "$out"/copy-*.Cds; fi; }
sqlite_sql="attach '$balances' as b; attach '$movements' as m;
vacuum b into '$out/copy-b.Cds'; vacuum m into '$out/copy-m.Cds';"

# Records of `copy` not in `original` and the other way round, and both counts.
differing() {
  sqlite3 -batch "$1" "attach '$2' as o;
    select (select count(*) from records), (select count(*) from o.records),
           (select count(*) from (select * from records except select * from o.records)),
           (select count(*) from (select * from o.records except select * from records));"
}
compare() {
  local status=0 name copy original
  for name in b m; do
    original=$([ $name = b ] && echo "$balances" || echo "$movements")
    copy=$(ls "$archive/$(basename "$original" .Cds)"_*.Cds)
    for c in "$copy" "$out/copy-$name.Cds"; do
      result=$(differing "$c" "$original")
      echo "$(basename "$c"): records, original's, missing, extra: $result"
      IFS='|' read -r n n_original missing extra <<< "$result"
      [ "$n" = "$n_original" ] && [ "$missing$extra" = 00 ] || status=1
    done
  done
  return $status
}
