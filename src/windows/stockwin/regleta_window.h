// The regleta window TZorReg ("  Regleta"): the grouping level and the buttons of every report
// window. Its table screen sums the current-balance rows only; closing the window clears that
// totals filter.
#pragma once

#include "stock/stock_reports.h"
#include "stockwin/report_window.h"

namespace zorw {

class TZorReg : public ListingWindow {
  Q_OBJECT

 public:
  explicit TZorReg(QWidget* parent = nullptr);

  const Regleta& regleta() const { return regleta_; }
  QRadioButton* level_radio(ListLevel level) const { return levels_.radio(level); }

 protected:
  bool Compute() override;
  TableShow Shown() const override { return regleta_.Show(); }
  void done(int result) override;

 private:
  Regleta regleta_;
  LevelRadios levels_;
};

}  // namespace zorw
