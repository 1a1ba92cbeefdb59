// TObd, the period dialog " Zadej obdobi": confirms or changes the current accounting period. It
// closes only by Enter in the edit with a valid period or by "Potvrd" after a passed check; every
// close stores the edit's period as the current one.
#pragma once

#include <string>

#include "config/period_dialogs.h"
#include "dialogs/edit_check.h"
#include "dialogs/zor_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zorw {

class TObd : public ZorDialog {
  Q_OBJECT

 public:
  explicit TObd(QWidget* parent = nullptr);

  // The place the main window chooses; (0, 0) centres the dialog.
  void SetPosition(int left, int top);
  // Shows the dialog modally. Afterwards CurrentPeriod() holds the period and its year_changed flag.
  void Run();
  // The show steps without the modal loop: position, path label, period loaded into the edit.
  void Begin();

  QLineEdit* edit() const { return edit_; }
  QLabel* path_label() const { return path_label_; }
  QToolButton* back_button() const { return back_; }        // hint "Minule obdobi"
  QToolButton* forward_button() const { return forward_; }  // hint "Budouci obdobi"
  QPushButton* confirm_button() const { return confirm_; }  // "Potvrd"

 protected:
  bool PreviewKey(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(bool forward);
  void Confirm();
  void Finish();

  PeriodDialogModel model_;
  int left_ = 0, top_ = 0;
  dlg::EditCheck check_{false};
  QLineEdit* edit_ = nullptr;
  QLabel* path_label_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  QPushButton* confirm_ = nullptr;
};

}  // namespace zorw
