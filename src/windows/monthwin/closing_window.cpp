/*
 * Shows the month-end dialog and passes its two periods to the stock engine's closing. Run fills
 * the edits first, then sizes, places and runs the window modally. A click on the button reaches
 * Proved through Guarded; whatever the next period holds after the engine call is written back to
 * its edit, closed or not. A successful closing calls period_changed_, a refusal returns the focus
 * to the edit, and neither closes the window.
 */
#include "monthwin/closing_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text_helpers.h"
#include "dialogs/progress_scope.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"
#include "stock/closing_month.h"

namespace zorw {

TZorMesU::TZorMesU(std::function<void()> period_changed, QWidget* parent)
    : QDialog(parent), period_changed_(std::move(period_changed)) {
  setObjectName(QStringLiteral("TZorMesU"));
  setWindowTitle(QStringLiteral("  Mesicni uzaverka"));
  current_ = new QLineEdit(this);
  current_->setObjectName(QStringLiteral("Soucasne"));
  current_->setReadOnly(true);
  current_->setMaxLength(4);
  next_ = new QLineEdit(this);
  next_->setObjectName(QStringLiteral("Budouci"));
  next_->setMaxLength(5);
  proved_ = new QPushButton(QStringLiteral("  Proved"), this);
  // Without autoDefault, Enter in an edit does not press the button, so a closing needs a
  // deliberate click.
  proved_->setAutoDefault(false);
  close_ = new QPushButton(QStringLiteral("  Konec"), this);
  close_->setAutoDefault(false);
  connect(proved_, &QPushButton::clicked, this, [this] { Guarded([this] { Proved(); }); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Soucasne obdobi:"), this), 0, 0);
  grid->addWidget(current_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Budouci obdobi:"), this), 1, 0);
  grid->addWidget(next_, 1, 1);
  grid->addWidget(proved_, 2, 0);
  grid->addWidget(close_, 2, 1);
}

int TZorMesU::Run() {
  FormShow();
  SizeToLayout(this);
  PlaceOverOpener(this);
  return ExecModal(*this);
}

void TZorMesU::FormShow() {
  const ClosingEdits edits = ClosingOnShow();
  current_->setText(Qs(edits.current));
  next_->setText(Qs(edits.next));
  next_->setFocus();
}

bool TZorMesU::Proved() {
  std::string next = Cp(next_->text());
  bool closed = false;
  // The check sees the text without spaces: "24 05" fills all five places of the edit and is
  // judged as "2405".
  if (!ClosingPeriodValid(RemoveSpaces(next))) {
    // The engine's refusal of the period comes without the progress strip.
    closed = zorw::Proved(Cp(current_->text()), next);
  } else {
    ProgressScope progress;
    closed = zorw::Proved(Cp(current_->text()), next);
  }
  next_->setText(Qs(next));
  if (!closed) {
    next_->setFocus();
    return false;
  }
  // An empty std::function would throw when called, so a window built without a callback skips it.
  if (period_changed_) period_changed_();
  return true;
}

}  // namespace zorw
