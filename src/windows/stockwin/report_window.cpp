/*
 * Builds the frame of a report window and ties its buttons to one flag, computed_. Proved runs the
 * derived class's Compute and stores the outcome there; Zobr and Tab pass the derived Shown to the
 * table screen or the browser only while the flag is set. Whatever overwrites the work table must
 * call ListingReplaced, which clears the flag and disables the dependent buttons.
 */
#include "stockwin/report_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/period_state.h"
#include "dialogs/progress_scope.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"
#include "stockwin/listing_screen.h"

namespace zorw {

ListingWindow::ListingWindow(const QString& object_name, const QString& title, QWidget* parent)
    : QDialog(parent) {
  setObjectName(object_name);
  setWindowTitle(title);
  period_ = new QLabel(this);
  period_->setObjectName(QStringLiteral("Label1"));
  controls_ = new QGridLayout;
  buttons_ = new QHBoxLayout;
  close_ = new QPushButton(QStringLiteral("  Konec"), this);
  close_->setAutoDefault(false);
  buttons_->addWidget(close_);
  // AddButton inserts in front of close_, so close_ has to be in the row already. The order of the
  // calls is the order on screen.
  proved_ = AddButton(QStringLiteral("  Proved"), false);
  show_ = AddButton(QStringLiteral("  Zobraz"), true);
  table_ = AddButton(QStringLiteral("  Tabulka"), true);
  connect(proved_, &QPushButton::clicked, this, [this] { Guarded([this] { Proved(); }); });
  connect(show_, &QPushButton::clicked, this, [this] { Guarded([this] { Zobr(); }); });
  connect(table_, &QPushButton::clicked, this, [this] { Guarded([this] { Tab(); }); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  column->addWidget(period_);
  column->addLayout(controls_);
  column->addLayout(buttons_);
}

QPushButton* ListingWindow::AddButton(const QString& caption, bool needs_listing) {
  auto* button = new QPushButton(caption, this);
  button->setAutoDefault(false);
  if (needs_listing) {
    button->setEnabled(false);
    listing_buttons_.append(button);
  }
  buttons_->insertWidget(buttons_->indexOf(close_), button);
  return button;
}

int ListingWindow::Run() {
  // Comes before the focus test and the sizing: an override may set the focus, and the label needs
  // its text before the window is measured.
  FormShow();
  // Tab goes along the buttons as they stand, after the window's own controls; without an edit to
  // start in, the cursor starts on "  Proved".
  QWidget* previous = nullptr;
  for (int i = 0; i < buttons_->count(); ++i) {
    QWidget* button = buttons_->itemAt(i)->widget();
    // A layout item that holds no widget, such as a stretch, gives null here.
    if (button == nullptr) continue;
    if (previous != nullptr) setTabOrder(previous, button);
    previous = button;
  }
  if (focusWidget() == nullptr) proved_->setFocus();
  SizeToLayout(this);
  PlaceOverOpener(this);
  return ExecModal(*this);
}

void ListingWindow::FormShow() {
  LoadPeriod();
  period_->setText(Qs(ReportPeriodLabel()));
}

bool ListingWindow::Proved() {
  // Invalidated first, so if Compute throws, the previous listing cannot be shown from a
  // half-changed table.
  ListingReplaced();
  {
    ProgressScope progress;
    computed_ = Compute();
  }
  for (QPushButton* button : listing_buttons_) button->setEnabled(computed_);
  return computed_;
}

void ListingWindow::ListingReplaced() {
  computed_ = false;
  for (QPushButton* button : listing_buttons_) button->setEnabled(false);
}

void ListingWindow::Zobr() {
  if (computed_) ShowListing(Shown(), this);
}

void ListingWindow::Tab() {
  if (computed_) ShowListingInBrowser(Shown());
}

void LevelRadios::AddTo(QWidget* owner, QGridLayout* grid, int row) {
  static const char* const kCaptions[4] = {"Podnik", "Zavod", "Sprava", "Stredisko"};
  for (int n = 0; n < 4; ++n) {
    radios_[n] = new QRadioButton(QString::fromLatin1(kCaptions[n]), owner);
    radios_[n]->setObjectName(QStringLiteral("Radio") + QString::fromLatin1(kCaptions[n]));
    grid->addWidget(radios_[n], row, n);
  }
  radios_[0]->setChecked(true);
}

ListLevel LevelRadios::level() const {
  // Button 0 needs no test: when none of 3, 2 and 1 is checked, or AddTo has not run yet, the
  // level is Podnik.
  for (int n = 3; n > 0; --n) {
    if (radios_[n] != nullptr && radios_[n]->isChecked()) return static_cast<ListLevel>(n);
  }
  return ListLevel::Podnik;
}

}  // namespace zorw
