/*
 * Runs the menu commands from start to end: a report window lives on the stack for its modal run,
 * while the other two load the period, compute under the progress strip and then show the result.
 * Each step that fails or is cancelled ends the command with false.
 */
#include "stockwin/stock_commands.h"

#include "common/messages.h"
#include "config/kvadra.h"
#include "config/period_state.h"
#include "dialogs/dialogs.h"
#include "dialogs/progress_scope.h"
#include "stockwin/inventory_window.h"
#include "stockwin/listing_screen.h"
#include "stockwin/regleta_window.h"
#include "stockwin/stock_cards_window.h"

namespace zorw {

void RunSesInv(QWidget* parent) {
  TZorInv window(parent);
  window.Run();
}

void RunSesReg(QWidget* parent) {
  TZorReg window(parent);
  window.Run();
}

void RunSesSklK(QWidget* parent) {
  TZorSklK window(parent);
  window.Run();
}

bool RunOverview(Overview kind) {
  LoadPeriod();
  std::string from, to;
  // The other overviews are computed with both bounds empty.
  if (kind == Overview::ObratyOdDo) {
    TObd12* range = SharedDialogs().obd12;
    if (range == nullptr || !range->Run()) return false;
    from = range->from();
    to = range->to();
  }
  // Asked before the progress strip starts, and only where the overview has a sign question.
  const bool negate = OverviewAsksSigns(kind) && AskYesNo(kNegateQuestion);
  OverviewTable table;
  bool made = false;
  {
    ProgressScope progress;
    made = ComputeOverview(kind, negate, from, to, &table);
  }
  if (!made) return false;
  ShowInKvadra(table.table_file, table.def_file, kListingHeader, table.title);
  return true;
}

bool RunDataStavy(QWidget* parent) {
  LoadPeriod();
  OpeningBalanceEdit edit;
  TableShow show;
  bool prepared = false;
  {
    ProgressScope progress;
    prepared = edit.Prepare(&show);
  }
  // Closing the screen without a change also returns false and writes nothing.
  if (!prepared || !ShowListing(show, parent)) return false;
  ProgressScope progress;
  return edit.WriteBack();
}

}  // namespace zorw
