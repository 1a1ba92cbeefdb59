// The stock-card window TZorSklK ("  Skladove karty"): the unit edits "Zavod:", "Sprava:",
// "Stredisko:", the material prefix "Material:" and the period range "Obdobi od:" / "Do:", and the
// buttons of every report window. Units given out of order are refused before anything is computed.
// Ctrl+F1 in the material edit shows the materials moved in the period range (those whose signed
// movements do not net to zero) read-only in the code-list window; the chosen code goes into the edit.
#pragma once

#include "stock/stock_reports.h"
#include "stockwin/report_window.h"

class QLineEdit;

namespace zorw {

class TZorSklK : public ListingWindow {
  Q_OBJECT

 public:
  explicit TZorSklK(QWidget* parent = nullptr);

  // The edits on showing: the organisation's unit codes, no material, 0000 to the current period;
  // the material edit gets the focus.
  void FormShow() override;
  // The request of the six edits as typed.
  StockCardRequest Request() const;
  // Ctrl+F1 in the material edit. The list replaces the work table, so a listing computed before
  // must be computed again before it can be shown.
  void MaterialList();

  QLineEdit* company_edit() const { return edits_[0]; }
  QLineEdit* administration_edit() const { return edits_[1]; }
  QLineEdit* centre_edit() const { return edits_[2]; }
  QLineEdit* material_edit() const { return edits_[3]; }
  QLineEdit* from_edit() const { return edits_[4]; }
  QLineEdit* to_edit() const { return edits_[5]; }

 protected:
  bool Compute() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  TableShow Shown() const override { return cards_.Show(); }

 private:
  StockCards cards_;
  QLineEdit* edits_[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace zorw
