// The work tables of the stock listings: a table reduced and sorted through the work files
// (ZorWork2.Cds, ZorWork1.Def, ZorWork.Cds with ZorWork.Def), and the inventory list's and the
// regleta's sorted tables built in one pass with the same rows, order and Defs as their chains of
// work tables.
#pragma once

#include <string>
#include <vector>

namespace zorw {

// The engine's word list for the next sort, sum or reduce of the stock computations.
void SetWords(const std::vector<int>& words);

// Reduces `in` (described by `def`) to `words` into ZorWork2.Cds, keeps the reduced Def as
// ZorWork1.Def and sorts that by `keys` into ZorWork.Cds. True when ZorWork.Cds was made.
bool ReduceAndSort(const std::string& in, const std::string& def, const std::vector<int>& words,
                   const std::vector<int>& keys);

enum class OnePass { Built, Failed, OtherLayout };

// The regleta's table `table` (ZorWork.Cds, or where a caller delivers it) from the opening balance
// file `balances` and the movement file `movements` (either may be missing), sorted by `keys`
// (columns of the reduced table); its Def is ZorWork.Def. The table is what
// StObSpoj of both, StOb of their new balances as "Akt.stav" rows appended, the reduction to the
// movement fields 3-26 and the stable sort with blank keys left out give, but with each file read
// once and the result written once. OtherLayout (nothing shown) when a file or Def does not have the
// layout this relies on: the caller then goes through the work tables, which report it. Failed after
// the message of a file that could not be read or written.
// The inventory list's table `table` (ZorWork.Cds) from the opening balance file `balances` and the
// movement file `movements`, sorted by `keys` (columns of the reduced table); its Def is ZorWork.Def.
// The table is what StNove of both, the reduction to the balance fields 3-13 and the stable sort with
// blank keys left out give, but with each file read once and the result written once. OtherLayout
// (nothing shown) when either file is missing or the result's Def is not all text: the caller then
// goes through the work tables. Failed after the message of a file that could not be read or written
// or does not have the layout of its Def.
OnePass BuildInventoryTable(const std::string& balances, const std::string& movements,
                            const std::vector<int>& keys, const std::string& table);

OnePass BuildRegletaTable(const std::string& balances, const std::string& movements,
                          const std::vector<int>& keys, const std::string& table);

}  // namespace zorw
