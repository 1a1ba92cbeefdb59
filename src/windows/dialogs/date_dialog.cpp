/*
 * Runs a modal date entry in which the edit holds the working text and the model holds the
 * outcome. The today button and the calendar write to the model first and copy its text back,
 * while typed text reaches the model through the edit check. Next and EscapePressed tell the model
 * how the entry ended before they close the dialog, because Run and its callers read the outcome
 * from the model.
 */
#include "dialogs/date_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "dialogs/calendar_window.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {

TDat1::TDat1(QWidget* parent) : ZorDialog(parent) {
  setWindowTitle(Qs("  Zadej datum:"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Qs("Datum:"), this), 0, 0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit"));
  check_.Attach(edit_);
  grid->addWidget(edit_, 0, 1);
  next_ = new QPushButton(Qs("  Dalsi"), this);
  next_->setAutoDefault(true);
  grid->addWidget(next_, 0, 2);
  calendar_button_ = new QPushButton(Qs("Vyber datumu z kalendare"), this);
  today_button_ = new QPushButton(Qs("Vlozeni dnesniho data"), this);
  // They replace the edit's text; pressing them is no leaving of the edit.
  for (QPushButton* b : {calendar_button_, today_button_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
  }
  grid->addWidget(calendar_button_, 1, 0, 1, 2);
  grid->addWidget(today_button_, 2, 0, 1, 2);

  connect(next_, &QPushButton::clicked, this, [this] { Guard([this] { Next(); }); });
  connect(today_button_, &QPushButton::clicked, this, [this] {
    Guard([this] {
      model_.PutToday();
      edit_->setText(Qs(model_.text()));
    });
  });
  connect(calendar_button_, &QPushButton::clicked, this, [this] { Guard([this] { FromCalendar(); }); });
  auto* calendar_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this);
  connect(calendar_key, &QShortcut::activated, this, [this] { Guard([this] { FromCalendar(); }); });
  PreviewChildren();
}

void TDat1::SetCalendar(std::function<std::optional<std::string>(const std::string&)> choose) {
  choose_ = std::move(choose);
}

void TDat1::Begin(int left, int top, const std::string& dir) {
  // Show has to come before Load, which fills the edit with the text the model then holds.
  model_.Show(dir);
  adjustSize();
  PlaceAt(this, left, top);
  check_.Load(model_.text());
}

bool TDat1::Run(int left, int top, const std::string& dir) {
  Begin(left, top, dir);
  Exec();
  return !cancelled();
}

// Leaving the edit and Next pass false, so an unchanged text keeps its earlier outcome without a
// second warning; a text that failed still keeps Next from closing. Enter passes true and checks
// each time.
bool TDat1::Check(bool force) {
  if (!force && !check_.Changed()) return check_.ok();
  // The check completes the text (a month end, a shortened date).
  return check_.Check(model_, true);
}

void TDat1::FromCalendar() {
  std::optional<std::string> chosen;
  const std::string current = Cp(edit_->text());
  if (choose_) {
    chosen = choose_(current);
  } else {
    // Created on first use, then kept for later calls; the dialog owns it as its parent.
    if (calendar_ == nullptr) calendar_ = new TKalendar(this);
    chosen = calendar_->Choose(current);
  }
  if (!chosen) return;
  model_.PutCalendarDate(*chosen);
  // No check runs here. If the date differs from the text last checked, leaving the edit or Next
  // will check it.
  edit_->setText(Qs(model_.text()));
  edit_->setFocus();
}

void TDat1::Next() {
  if (!Check(false)) return;
  check_.Hold([this] {
    // Check may have returned early without touching the model, so the edit's text is handed over
    // again before the model takes it.
    model_.SetText(check_.Text());
    model_.Next();
    done(QDialog::Accepted);
  });
}

void TDat1::EscapePressed() {
  check_.Hold([this] {
    model_.Escape();
    done(QDialog::Rejected);
  });
}

bool TDat1::PreviewKey(QKeyEvent* event) {
  if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || focusWidget() != edit_)
    return false;
  // The move to the button must not count as leaving the edit. A first Enter thus checks the text
  // and a second one, now on the button, takes the date.
  if (Check(true)) check_.Hold([this] { next_->setFocus(); });
  return true;
}

bool TDat1::eventFilter(QObject* watched, QEvent* event) {
  if (check_.Leaves(watched, event, this)) Guard([this] { Check(false); });
  return ZorDialog::eventFilter(watched, event);
}

}  // namespace zorw
