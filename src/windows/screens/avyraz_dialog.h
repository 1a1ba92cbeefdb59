// The expression dialog TAVyraz (" Vypocet hodnoty aritmetickeho vyrazu"): an arithmetic expression
// computed by the evaluator (names are 0) and its value shown with the chosen number of decimals.
// A tool window that stays on top, opened from a tool button of the table screen and the document
// entry.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zorw {

class TAVyraz : public QDialog {
  Q_OBJECT

 public:
  explicit TAVyraz(QWidget* parent = nullptr);

  // Places the window (40 pixels from the right and 50 from the bottom screen edge), puts the focus
  // in the expression box and shows it modally.
  int Run();
  // "  Vypocet" (and releasing Enter in the expression box): a blank expression leaves the result
  // as it is.
  void Compute();

  QLineEdit* expression_edit() const { return expression_edit_; }
  QLineEdit* result_edit() const { return result_edit_; }
  QLineEdit* decimals_edit() const { return decimals_edit_; }
  QPushButton* compute_button() const { return compute_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* expression_edit_ = nullptr;
  QLineEdit* result_edit_ = nullptr;
  QLineEdit* decimals_edit_ = nullptr;
  QPushButton* compute_ = nullptr;
};

}  // namespace zorw
