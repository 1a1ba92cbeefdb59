/*
 * Asks for confirmation, proposes and checks the next month, computes its opening balance from the
 * current balance and movements, and then makes that month the current period.
 */
#include "stock/closing_month.h"

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "config/period_text.h"
#include "stock/zor_proc.h"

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
  // Example: 2412 gives month 12 and passes, while 2400 and 2421 are refused.
  const int64_t month = TextToInt(compact.substr(2, 2));
  return month > 0 && month <= 20;
}

bool Proved(const std::string& current, std::string& next_text) {
  next_text = RemoveSpaces(next_text);
  if (!ClosingPeriodValid(next_text)) {
    WarnBox("Chybne zadane obdobi !", "Obdobi: " + next_text);
    return false;
  }
  // The source names come from the argument, not from the shared period, and the balance is
  // computed before Set changes that period.
  const std::string from = CompactPeriod(current);
  ZorProc().StNove(BalanceFileName(from), BalanceFileName(next_text), MovementFileName(from));
  CurrentPeriod().Set(StoredPeriod(next_text));
  return SavePeriod();
}

}  // namespace zorw
