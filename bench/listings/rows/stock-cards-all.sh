# The stock cards of company 01 over every month from 0000 to the current period (`stock-cards --unit
# 01`, the window's proposal): the signed movements of all the months, sorted into one card per
# material. In SQL: the same rows, signs and order (stock-cards-sql.inc).
source bench/listings/rows/stock-cards-sql.inc
zorw_cmd=(stock-cards "$out/cards.Cds" --unit 01)
sqlite_sql=$(cards_sql 0000 "$period")
compare() { cards_compare "$out/cards.Cds"; }
