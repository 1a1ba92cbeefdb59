// TKalendar "  Kalendar": a month to pick a day from. Modally it returns the chosen date (Enter or a
// double click chooses, Esc gives nothing); from the tool bar it is shown without blocking.
#pragma once

#include <optional>
#include <string>

#include "dialogs/zor_dialog.h"

class QCalendarWidget;

namespace zorw {

class TKalendar : public ZorDialog {
  Q_OBJECT

 public:
  explicit TKalendar(QWidget* parent = nullptr);

  // Shows the month of `initial` (DD.MM.YYYY; today when empty or not a date) modally and returns
  // the chosen date as DD.MM.YYYY, or nullopt when closed by Esc.
  std::optional<std::string> Choose(const std::string& initial = "");
  // Shows today's month without blocking (the tool-bar button "Kalendar").
  void ShowFree();
  // The starting steps of Choose without the modal loop.
  void Begin(const std::string& initial);
  // The date the calendar shows as selected, DD.MM.YYYY.
  std::string SelectedText() const;
  QCalendarWidget* calendar() const { return calendar_; }

 protected:
  bool PreviewKey(QKeyEvent* event) override;
  void EscapePressed() override;

 private:
  void Pick();

  QCalendarWidget* calendar_ = nullptr;
  bool modal_run_ = false;
  std::optional<std::string> chosen_;
};

}  // namespace zorw
