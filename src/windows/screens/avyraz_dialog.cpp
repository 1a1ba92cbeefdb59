/*
 * A small calculator window: it evaluates the typed arithmetic expression and shows the value with
 * the chosen number of decimals. The button and the Enter key both lead to Compute(), which reads
 * both boxes afresh each time, so no value is kept between runs. eventFilter() supplies the Enter
 * key and tidies the decimals box as the focus enters and leaves it.
 */
#include "screens/avyraz_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "expr/evaluator.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"

namespace zorw {

TAVyraz::TAVyraz(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral(" Vypocet hodnoty aritmetickeho vyrazu"));
  expression_edit_ = new QLineEdit(this);
  expression_edit_->setFont(QFont(QStringLiteral("Courier New")));
  expression_edit_->setMinimumWidth(360);
  expression_edit_->installEventFilter(this);
  result_edit_ = new QLineEdit(this);
  result_edit_->setReadOnly(true);
  result_edit_->setFont(QFont(QStringLiteral("Courier New")));
  decimals_edit_ = new QLineEdit(Qs(ExprDecimalsText(5)), this);
  decimals_edit_->installEventFilter(this);
  compute_ = new QPushButton(QStringLiteral("  Vypocet"), this);
  // Push buttons in a dialog are auto-default, so Enter would press one of them. Turning that off
  // on both leaves Enter to eventFilter().
  compute_->setAutoDefault(false);
  auto* close = new QPushButton(QStringLiteral("  Konec"), this);
  close->setAutoDefault(false);
  connect(compute_, &QPushButton::clicked, this, [this] { Guarded([this] { Compute(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Aritmeticky vyraz:"), this), 0, 0);
  grid->addWidget(expression_edit_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Vysledek:"), this), 1, 0);
  grid->addWidget(result_edit_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Pocet desetinnych mist:"), this), 2, 0);
  grid->addWidget(decimals_edit_, 2, 1);
  grid->addWidget(compute_, 3, 1);
  grid->addWidget(close, 3, 2);
}

int TAVyraz::Run() {
  // The size is settled before the window is placed, so that the placing works with the final
  // size.
  adjustSize();
  PlaceOverOpener(this);
  expression_edit_->setFocus();
  return ExecModal(*this);
}

void TAVyraz::Compute() {
  const std::string expression = Cp(expression_edit_->text());
  // A blank expression leaves the previous result standing.
  if (IsBlank(expression)) return;
  ExprStatus status = ExprStatus::kOk;
  const long double value = VypocetVyrazu(expression, ZeroResolver, &status);
  // Input the evaluator refuses is said so instead of showing a forced 0.
  const char* refusal = status == ExprStatus::kTooLong          ? "Vyraz je delsi nez 255 znaku !"
                        : status == ExprStatus::kTooManyResults ? "Vyraz potrebuje vice nez 99 mezivysledku !"
                        : status == ExprStatus::kNotFinite      ? "Hodnotu vyrazu nelze vypocitat !"
                                                                : nullptr;
  if (refusal != nullptr) {
    // The old result is removed before the message, so it cannot be taken for the value of the
    // refused expression.
    result_edit_->clear();
    InfoBox(refusal);
    return;
  }
  result_edit_->setText(Qs(ExprResultText(value, ExprDecimals(Cp(decimals_edit_->text())))));
}

bool TAVyraz::eventFilter(QObject* watched, QEvent* event) {
  if (watched == expression_edit_ && event->type() == QEvent::KeyRelease) {
    // Return is the main key and Enter the one on the number pad; Qt reports them as different
    // keys.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) Guarded([this] { Compute(); });
  } else if (watched == decimals_edit_) {
    // Entering the box empties it for a new number. On leaving, the text is turned into a count
    // and back into text, so the box shows the count that Compute() will read from it.
    if (event->type() == QEvent::FocusIn) decimals_edit_->clear();
    if (event->type() == QEvent::FocusOut)
      decimals_edit_->setText(Qs(ExprDecimalsText(ExprDecimals(Cp(decimals_edit_->text())))));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zorw
