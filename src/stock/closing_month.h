// The monthly closing (TZorMesU.Proved) and the period change of the batch tool: the next period is
// checked, the new opening balances are computed from the current month and the entered period
// becomes the current one.
#pragma once

#include <string>

namespace zorw {

// UzavMes before the window: the period file is read again and "Skutecne chceme uzavrit mesic ?" is
// asked with the caption "Aktualni obdobi:  " + period. True on Yes.
bool ConfirmClosing();

// The closing window's edits on showing: the current period and the one after it, both YYMM.
struct ClosingEdits {
  std::string current;
  std::string next;
};
ClosingEdits ClosingOnShow();

// The next-period text as the closing accepts it: blanks removed, four digits, month 01-20.
bool ClosingPeriodValid(const std::string& compact);

// Closes the month `current` (compact or stored) into the opening balance of `next_text`: blanks are
// removed from it first (written back); an invalid text shows "Chybne zadane obdobi !" (caption
// "Obdobi: " + text) and nothing is computed. Then StNove of the current opening balance and
// movements into the next period's opening balance file, and the next period is stored as the
// current one, but only when that file was written whole: otherwise, after the failing step's
// message, "Nepodarilo se zalozit soubor:" names it and the period stays. False when refused, when
// the balance could not be written or when the period could not be stored (the period then stays).
bool Proved(const std::string& current, std::string& next_text);

}  // namespace zorw
