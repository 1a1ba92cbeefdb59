/*
 * Shows a month calendar and turns the picked day into date text. Choose runs it modally and
 * returns the pick, while ShowFree leaves it open beside the other windows; both prepare it
 * through Begin. A double click and Enter both lead to Pick, which stores the date and closes the
 * window only in a modal run.
 */
#include "dialogs/calendar_window.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/text_helpers.h"
#include "platform/clock.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {
namespace {

// The day of `text`; today when it is blank (the tool button's calendar: no date to check) or, after
// the date check's warning, when it is no calendar date.
QDate DateOf(const std::string& text) {
  // Blank text skips ParseDate altogether and falls through to the clock's date.
  if (!IsBlank(text)) {
    const ParsedDate parsed = ParseDate(text);
    if (DateValid(parsed.year, parsed.month, parsed.day)) return QDate(parsed.year, parsed.month, parsed.day);
  }
  const LocalDateTime now = GetClock().Now();
  return QDate(now.year, now.month, now.day);
}

}  // namespace

TKalendar::TKalendar(QWidget* parent) : ZorDialog(parent) {
  setWindowTitle(Qs("  Kalendar"));
  auto* column = new QVBoxLayout(this);
  calendar_ = new QCalendarWidget(this);
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setGridVisible(true);
  column->addWidget(calendar_);
  connect(calendar_, &QCalendarWidget::activated, this, [this] { Guard([this] { Pick(); }); });
  PreviewChildren();
}

void TKalendar::Begin(const std::string& initial) {
  // Forgets the pick of an earlier run, so closing without choosing cannot return an old date.
  chosen_.reset();
  calendar_->setSelectedDate(DateOf(initial));
  adjustSize();
  PlaceOverOpener(this);
  calendar_->setFocus();
}

std::optional<std::string> TKalendar::Choose(const std::string& initial) {
  Begin(initial);
  modal_run_ = true;
  // The destructor resets the flag even when Exec ends with an exception; left set, it would make
  // a later pick close the free window.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{modal_run_};
  Exec();
  return chosen_;
}

void TKalendar::ShowFree() {
  Begin("");
  setModal(false);
  show();
  raise();
}

std::string TKalendar::SelectedText() const {
  const QDate date = calendar_->selectedDate();
  return DateText(date.year(), date.month(), date.day());
}

void TKalendar::Pick() {
  chosen_ = SelectedText();
  // In the free window the date is only stored and the calendar stays open.
  if (modal_run_ || isModal()) {
    done(QDialog::Accepted);
  }
}

bool TKalendar::PreviewKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Pick();
    return true;
  }
  return false;
}

// Drops any stored pick, so Choose returns nullopt after Esc.
void TKalendar::EscapePressed() {
  chosen_.reset();
  done(QDialog::Rejected);
}

}  // namespace zorw
