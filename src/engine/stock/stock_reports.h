// The computations of the three report windows of the menu "Prehlady": the inventory list
// (TZorInv), the regleta, a per-material ledger of opening balance, movements and current balance
// (TZorReg), and the stock cards (TZorSklK). Each Compute builds C:\A_Run\Work\ZorWork.Cds with its
// Def C:\A_Run\Work\ZorWork.Def from the current period's opening balance and movement files and the
// organisation of the workstation; the Show/Report calls give what the table screen is handed.
// Columns of the results are counted from 1.
#pragma once

#include <string>

#include "stock/listing_show.h"

namespace zorw {

// The grouping level of the inventory list and the regleta (radio buttons "Podnik" .. "Stredisko").
enum class ListLevel { Podnik = 0, Zavod = 1, Sprava = 2, Stredisko = 3 };

// "Obdobi:  " + the current period: the first label of every report window.
std::string ReportPeriodLabel();

// TZorInv: the current balances of every unit and material, sorted by the level's keys.
class InventoryList {
 public:
  // "  Proved": empties the work and report directories, computes the new balances, reduces them to
  // their 11 balance fields (company .. amount) and sorts them. False when no table was made.
  bool Compute(ListLevel level, bool groups);
  const std::string& title() const { return title_; }
  // "  Zobraz": Sum and Str on the first n columns (n = the level).
  TableShow Show() const;
  // "Sestava": as Show with n one higher when sorted by groups, Str of column n back off (a
  // subtotal per group, no new page), and the page texts InvP.Def, InvR.Def, InvZ.Def.
  TableShow Report() const;

 private:
  ListLevel level_ = ListLevel::Podnik;
  bool groups_ = false;
  std::string title_;
};

// The text the regleta's sums are restricted to, and its column (the document text) at every level.
inline constexpr int kRegletaFilterColumn = 12;

// TZorReg: opening-balance rows ("Poc.stav"), the month's movements and current-balance rows
// ("Akt.stav") in movement layout without year and month, sorted by the level's keys so that each
// material's rows keep that order.
class Regleta {
 public:
  // The regleta into `table` (a batch delivers it there straight away), or into ZorWork.Cds when a
  // file or Def has a layout that takes it through the work tables; Show() names the table written.
  // Its Def is ZorWork.Def.
  bool Compute(ListLevel level, const std::string& table = kZorWorkCds);
  const std::string& title() const { return title_; }
  // "  Zobraz": Sum and Str on the first n columns, Rad on column n + 2 (an empty line after each
  // material), sums over the "Akt.stav" rows only.
  TableShow Show() const;

 private:
  ListLevel level_ = ListLevel::Podnik;
  std::string title_, table_ = kZorWorkCds;
};

inline constexpr const char* kStockCardsTitle = "Skladove karty";
inline constexpr const char* kWrongUnits = "Chybne zadane organizacni jednotky !";

// The six edits of the stock-card window.
struct StockCardRequest {
  std::string company, administration, centre;  // two characters each
  std::string material;                         // a prefix of the material code; empty: all
  std::string from = "0000", to;                // YYMM
};

// The edits on showing: the unit codes of the organisation, no material, 0000 to the current period.
StockCardRequest InitialStockCardRequest();

// TZorSklK: the signed movements of a range of periods for one unit and material prefix, sorted per
// material so that each material's rows form its stock card.
class StockCards {
 public:
  // Units must be given from the top (no administration without a company, no centre without both);
  // otherwise "Chybne zadane organizacni jednotky !" is shown and false returned before anything is
  // computed. Blanks are removed from every edit. False also when no table was made.
  bool Compute(const StockCardRequest& request);
  // "  Zobraz": a subtotal at the column that ends the material key (3 + the units given).
  TableShow Show() const;

  // Ctrl+F1 in the material edit: the materials with signed movements in the range that do not net
  // to zero, summed per material code, name and unit into ZorWork.Cds. False when none was made.
  static bool MaterialList(const std::string& from, const std::string& to);

 private:
  int units_ = 0;  // 0 none, 1 company, 2 and administration, 3 all three
};

}  // namespace zorw
