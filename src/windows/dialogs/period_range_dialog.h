// TObd12 "  Zadej obdobi od, do:": a range of periods remembered in C:\A_Run\PomSoub\Obdobi12.Txt.
// Enter in the first edit moves to the second, in the second to "  Dalsi"; each edit is checked when
// left; Esc closes with the cancel flag; every close writes the memory file.
#pragma once

#include <string>

#include "config/period_dialogs.h"
#include "dialogs/zor_dialog.h"

class QLineEdit;
class QPushButton;

namespace zorw {

class TObd12 : public ZorDialog {
  Q_OBJECT

 public:
  explicit TObd12(QWidget* parent = nullptr);

  // Shows the dialog modally, centred. Returns false when cancelled; from()/to() hold the range.
  bool Run();
  void Begin();
  const std::string& from() const { return model_.from(); }
  const std::string& to() const { return model_.to(); }
  bool cancelled() const { return model_.cancelled(); }

  QLineEdit* from_edit() const { return edits_[0]; }
  QLineEdit* to_edit() const { return edits_[1]; }
  QPushButton* next_button() const { return next_; }

 protected:
  bool PreviewKey(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void EscapePressed() override { Finish(true); }

 private:
  // Checks edit 0 or 1 when its text changed since its last check.
  bool Check(int index, bool force);
  void Finish(bool cancel);

  PeriodRangeModel model_;
  QLineEdit* edits_[2] = {nullptr, nullptr};
  std::string checked_text_[2];
  bool checked_ok_[2] = {false, false};
  bool checking_ = false;
  QPushButton* next_ = nullptr;
};

}  // namespace zorw
