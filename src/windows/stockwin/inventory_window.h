// The inventory list window TZorInv ("  Inventurni soupis"): the grouping level, the check box
// "Trideni podle materialovych skupin", and besides the buttons of every report window "  Sestava",
// the table screen with the subtotals per group and the inventory's page texts.
#pragma once

#include "stock/stock_reports.h"
#include "stockwin/report_window.h"

class QCheckBox;

namespace zorw {

class TZorInv : public ListingWindow {
  Q_OBJECT

 public:
  explicit TZorInv(QWidget* parent = nullptr);

  // "  Sestava" of the last computed list.
  void Sestava();

  const InventoryList& list() const { return list_; }
  QRadioButton* level_radio(ListLevel level) const { return levels_.radio(level); }
  QCheckBox* groups_box() const { return groups_; }
  QPushButton* report_button() const { return report_; }

 protected:
  bool Compute() override;
  TableShow Shown() const override { return list_.Show(); }

 private:
  InventoryList list_;
  LevelRadios levels_;
  QCheckBox* groups_ = nullptr;
  QPushButton* report_ = nullptr;
};

}  // namespace zorw
