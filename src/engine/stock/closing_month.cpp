#include "stock/closing_month.h"

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "stock/zor_proc.h"
#include "tables/table.h"

namespace zorw {

bool ConfirmClosing() {
  LoadPeriod();
  return AskYesNo("Skutecne chceme uzavrit mesic ?", "Aktualni obdobi:  " + CurrentPeriod().period);
}

ClosingEdits ClosingOnShow() {
  const std::string current = CompactPeriod(CurrentPeriod().period);
  return {current, CompactPeriod(NextPeriod(current))};
}

bool ClosingPeriodValid(const std::string& compact) {
  if (compact.size() != 4) return false;
  for (char ch : compact) {
    if (ch < '0' || ch > '9') return false;
  }
  const int64_t month = TextToInt(compact.substr(2, 2));
  return month > 0 && month <= 20;
}

bool Proved(const std::string& current, std::string& next_text) {
  next_text = RemoveSpaces(next_text);
  if (!ClosingPeriodValid(next_text)) {
    WarnBox("Chybne zadane obdobi !", "Obdobi: " + next_text);
    return false;
  }
  const std::string from = CompactPeriod(current);
  const std::string target = BalanceFileName(next_text);
  // The movement file's writer lock is held from reading the movements until the new period is
  // stored: a document save waits for the whole closing (or gives up with the lock's message), and
  // one that gets the lock afterwards finds the period moved on. So every document that reached the
  // closed month is in its closing balance.
  CdsTable movements("ZorO");
  movements.SetFileName(MovementFileName(from));
  movements.SetReadOnly(true);
  if (!movements.LockFile()) return false;
  // The next month becomes current only over an opening balance that was written whole and synced
  // (StNove replaces the target atomically): a closing killed at any moment leaves the period where
  // it was, or moved with its opening balance in place. Otherwise every later balance would start
  // from nothing.
  if (!ZorProc().StNove(BalanceFileName(from), target, MovementFileName(from))) {
    WarnBox("Nepodarilo se zalozit soubor:\r\r" + ShownPath(target) +
            "\r\rUzaverka nebyla provedena, obdobi " + CurrentPeriod().period + " zustava !");
    return false;
  }
  const std::string before = CurrentPeriod().period;
  CurrentPeriod().Set(StoredPeriod(next_text));
  if (SavePeriod()) return true;
  CurrentPeriod().Set(before);
  return false;
}

}  // namespace zorw
