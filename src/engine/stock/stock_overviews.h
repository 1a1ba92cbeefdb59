// The overview tables of the menu "Tabulky" (shown in the table browser under the program key
// "ZorW") and the editing of the opening balances ("Data" > "Pocatecni stavy"): the work tables they
// show, their Defs and titles, and the write-back of the edited balances.
#pragma once

#include <string>

#include "stock/listing_show.h"

namespace zorw {

inline constexpr const char* kNegateQuestion = "Zmenit znamenka u vydajov ?";

enum class Overview {
  Stavy,        // TabStavy: the opening balance file, unchanged
  Obraty,       // TabObraty: the current movements
  ObratyOdDo,   // TabObratyOdDo: the movements of a range of periods
  StavyObraty,  // TabStavyObraty: opening balance rows followed by the current movements
  AktStavy,     // TabAktStavy: the current balances (issues subtract)
};

// Whether the overview asks kNegateQuestion before it is shown.
bool OverviewAsksSigns(Overview kind);

// The table handed to the browser.
struct OverviewTable {
  std::string table_file;
  std::string def_file;
  std::string title;
};

// Computes an overview. `negate` is the answer to the sign question (issues with quantity and
// amount negated); `from` and `to` (YYMM) are the range of ObratyOdDo. TabStavyObraty is titled
// with the period its data are of. False (after the message of the missing or failed file) when
// there is nothing to show.
bool ComputeOverview(Overview kind, bool negate, const std::string& from, const std::string& to,
                     OverviewTable* result);

// DataStavy: the current opening balances edited in the table screen.
class OpeningBalanceEdit {
 public:
  // Creates the opening balance file empty from ZorS.Def when missing and sorts it by its first 8
  // fields into ZorWork.Cds (rows with all eight blank are left out). The screen's settings: ZorS.Def,
  // edit permission "A". False when nothing can be edited.
  bool Prepare(TableShow* show);
  // After the screen reported a change: the edited table sorted again by its first 8 fields (blank
  // keys dropped) replaces the rows of the opening balance file, under that file's writer lock. False
  // when the file was not written.
  bool WriteBack();

 private:
  std::string target_;
};

}  // namespace zorw
