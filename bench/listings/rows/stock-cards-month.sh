# The stock cards of company 01 over the current period (`stock-cards --unit 01 --from PERIOD --to
# PERIOD`): the month's signed movements of the company, sorted into one card per material. In SQL:
# the same rows, signs and order (stock-cards-sql.inc).
source bench/listings/rows/stock-cards-sql.inc
zorw_cmd=(stock-cards "$out/cards.Cds" --unit 01 --from "$period" --to "$period")
sqlite_sql=$(cards_sql "$period" "$period")
compare() { cards_compare "$out/cards.Cds"; }
