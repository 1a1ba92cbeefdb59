/*
 * Puts the level radios into the shared report frame and passes the chosen level to the
 * computation.
 */
#include "stockwin/regleta_window.h"

#include "reports/table_screen_settings.h"

namespace zorw {

TZorReg::TZorReg(QWidget* parent)
    : ListingWindow(QStringLiteral("TZorReg"), QStringLiteral("  Regleta"), parent) {
  levels_.AddTo(this, controls(), 0);
}

bool TZorReg::Compute() {
  return regleta_.Compute(levels_.level());
}

void TZorReg::done(int result) {
  // Reset before the base closes the window.
  CdsScrSet().filter_column = 0;
  CdsScrSet().filter_text.clear();
  ListingWindow::done(result);
}

}  // namespace zorw
