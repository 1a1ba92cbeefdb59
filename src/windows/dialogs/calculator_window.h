// TCalcul "  Kalkulacka": a calculator window over CalculatorModel, worked by its buttons or the
// keyboard (digits, comma or point, + - * /, Enter or = for the result, Backspace, Delete clears,
// Esc closes). Its memory value (CalculatorMemory) stays after it closes.
#pragma once

#include "dialogs/calculator_model.h"
#include "dialogs/zor_dialog.h"

class QLabel;
class QLineEdit;

namespace zorw {

class TCalcul : public ZorDialog {
  Q_OBJECT

 public:
  explicit TCalcul(QWidget* parent = nullptr);

  // Modally, until Esc; returns the memory value.
  double Run();
  // Without blocking (the tool buttons of the screens).
  void ShowFree();

  // A key as typed: '0'-'9', ',', '.', '+', '-', '*', '/', '=', 'C' (clear), 'E' (clear entry),
  // 'B' (backspace), 'N' (sign), 'S' (memory store), 'R' (memory recall).
  void Press(char key);
  const CalculatorModel& model() const { return model_; }
  QLineEdit* display() const { return display_; }
  QLabel* memory_label() const { return memory_; }

 protected:
  bool PreviewKey(QKeyEvent* event) override;
  void EscapePressed() override { done(QDialog::Accepted); }

 private:
  void Refresh();

  CalculatorModel model_;
  QLineEdit* display_ = nullptr;
  QLabel* memory_ = nullptr;
};

}  // namespace zorw
