/*
 * Adds the grouping controls and a report button to the common listing window; Compute fills
 * list_, from which the table and the report are then shown.
 */
#include "stockwin/inventory_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

#include "qtbase/qt_port.h"
#include "stockwin/listing_screen.h"

namespace zorw {

TZorInv::TZorInv(QWidget* parent)
    : ListingWindow(QStringLiteral("TZorInv"), QStringLiteral("  Inventurni soupis"), parent) {
  levels_.AddTo(this, controls(), 0);
  groups_ = new QCheckBox(QStringLiteral("Trideni podle materialovych skupin"), this);
  groups_->setObjectName(QStringLiteral("CheckGroups"));
  controls()->addWidget(groups_, 1, 0, 1, 4);
  report_ = AddButton(QStringLiteral("  Sestava"), true);
  connect(report_, &QPushButton::clicked, this, [this] { Guarded([this] { Sestava(); }); });
}

bool TZorInv::Compute() {
  // Reads the controls now; later changes need a new computation.
  return list_.Compute(levels_.level(), groups_->isChecked());
}

void TZorInv::Sestava() {
  // Without a computed list the button does nothing.
  if (computed()) ShowListing(list_.Report(), this);
}

}  // namespace zorw
