// The closing window TZorMesU ("  Mesicni uzaverka"): the current and the next period (YYMM) and
// "  Proved", which closes the current month into the next period's opening balance and makes the
// next period the current one. The window stays open until "  Konec".
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace zorw {

class TZorMesU : public QDialog {
  Q_OBJECT

 public:
  // `period_changed` runs after a closing moved the period (the main window's period label).
  explicit TZorMesU(std::function<void()> period_changed, QWidget* parent = nullptr);

  // FormShow, then the window modally.
  int Run();
  // "Soucasne obdobi:" := the current period, "Budouci obdobi:" := the one after it, with the focus.
  void FormShow();
  // "  Proved": the engine's closing under the progress window; a refused next period keeps the focus
  // in its edit. True when the month was closed.
  bool Proved();

  QLineEdit* current_edit() const { return current_; }
  QLineEdit* next_edit() const { return next_; }
  QPushButton* proved_button() const { return proved_; }
  QPushButton* close_button() const { return close_; }

 private:
  std::function<void()> period_changed_;
  QLineEdit* current_ = nullptr;
  QLineEdit* next_ = nullptr;
  QPushButton* proved_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace zorw
