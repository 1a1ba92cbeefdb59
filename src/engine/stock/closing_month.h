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
// message, "Nepodarilo se zalozit soubor:" names it and the period stays. The closed month's movement
// file is held under its writer lock from reading the movements until the period is stored, so no
// document save runs in between (the lock's wait and question; giving up stops the closing). The
// period is stored last, after the balance is whole and synced: a closing killed at any moment leaves
// the period unmoved or moved over its whole balance. False when refused, when the lock was given up,
// when the balance could not be written or when the period could not be stored (the period then
// stays).
bool Proved(const std::string& current, std::string& next_text);

}  // namespace zorw
