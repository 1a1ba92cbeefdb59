// TDat1 "  Zadej datum:": a date DD.MM.YYYY remembered in {dir}\Datum1.Txt. Leaving the edit turns a
// month-end shortcut (1705, 702) into the month's last day or checks the completed date; "  Dalsi"
// takes the date and writes the memory file; Esc cancels without writing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "config/period_dialogs.h"
#include "dialogs/edit_check.h"
#include "dialogs/zor_dialog.h"

class QLineEdit;
class QPushButton;

namespace zorw {

class TKalendar;

class TDat1 : public ZorDialog {
  Q_OBJECT

 public:
  explicit TDat1(QWidget* parent = nullptr);

  // Shows the dialog modally at (left, top), centred for 0; `dir` empty means C:\A_Run\PomSoub.
  // Returns false when cancelled; result() holds the date when not.
  bool Run(int left = 0, int top = 0, const std::string& dir = "");
  void Begin(int left = 0, int top = 0, const std::string& dir = "");
  const std::string& result() const { return model_.result(); }
  bool cancelled() const { return model_.cancelled(); }

  // The calendar the button asks (default: a TKalendar shown modally with the edit's date).
  void SetCalendar(std::function<std::optional<std::string>(const std::string&)> choose);

  QLineEdit* edit() const { return edit_; }
  QPushButton* calendar_button() const { return calendar_button_; }  // "Vyber datumu z kalendare"
  QPushButton* today_button() const { return today_button_; }        // "Vlozeni dnesniho data"
  QPushButton* next_button() const { return next_; }                 // "  Dalsi"

 protected:
  bool PreviewKey(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void EscapePressed() override;

 private:
  bool Check(bool force);
  void FromCalendar();
  void Next();

  DateDialogModel model_;
  std::function<std::optional<std::string>(const std::string&)> choose_;
  TKalendar* calendar_ = nullptr;
  dlg::EditCheck check_{false};
  QLineEdit* edit_ = nullptr;
  QPushButton* calendar_button_ = nullptr;
  QPushButton* today_button_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace zorw
