// TObd1 "  Zadej obdobi:": one period (YYMM, month up to 13), remembered in {dir}\Obdobi1.Txt.
// Enter anywhere closes and takes the text (its check may still warn); Esc closes with the cancel
// flag; every close writes the memory file.
#pragma once

#include <string>

#include "config/period_dialogs.h"
#include "dialogs/edit_check.h"
#include "dialogs/zor_dialog.h"

class QLineEdit;
class QPushButton;

namespace zorw {

class TObd1 : public ZorDialog {
  Q_OBJECT

 public:
  explicit TObd1(QWidget* parent = nullptr);

  // Shows the dialog modally at (left, top), centred for 0; `dir` empty means C:\A_Run\PomSoub.
  // Returns false when it was cancelled by Esc; result() holds the period either way.
  bool Run(int left = 0, int top = 0, const std::string& dir = "");
  void Begin(int left = 0, int top = 0, const std::string& dir = "");
  const std::string& result() const { return model_.result(); }
  bool cancelled() const { return model_.cancelled(); }

  QLineEdit* edit() const { return edit_; }
  QPushButton* next_button() const { return next_; }  // "  Dalsi"

 protected:
  bool PreviewKey(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void EscapePressed() override { Finish(true); }

 private:
  void Finish(bool cancel);

  SinglePeriodModel model_;
  dlg::EditCheck check_{true};
  QLineEdit* edit_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace zorw
