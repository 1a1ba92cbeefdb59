// The arithmetic of the calculator window: an immediate-execution calculator (each operator applies
// the pending one), a display with the decimal comma, and the memory value other windows read (the
// document window puts it into a quantity or price cell with F5).
#pragma once

#include <string>

namespace zorw {

class CalculatorModel {
 public:
  void Digit(char digit);  // '0'..'9'
  void Comma();            // the decimal comma (also typed as '.')
  void Backspace();
  void Negate();
  // '+', '-', '*', '/': applies the pending operator and waits for the next number.
  void Operator(char op);
  // "=": applies the pending operator; the result becomes the memory value.
  void Equals();
  void Clear();         // everything but the memory
  void ClearEntry();    // the number being typed
  void StoreMemory();   // "MS": the displayed number becomes the memory value
  void RecallMemory();  // "MR": the memory value becomes the number being typed

  // The display: up to 15 significant digits, decimal comma, no trailing zeros; "Chyba" after a
  // division by zero or an overflow (cleared by the next key).
  std::string Display() const;
  double value() const { return entry_; }
  bool error() const { return error_; }

 private:
  void Apply();
  void StartEntry();
  void TakeTyped();

  std::string typed_;  // the number being typed, as typed ("12,5"); empty when showing a result
  double entry_ = 0;   // the number shown
  double accumulator_ = 0;
  char pending_ = 0;
  bool entered_ = false;  // a number was entered since the last operator
  bool error_ = false;
};

// The calculator's memory value: the last result of "=" or the last "MS".
double CalculatorMemory();
void SetCalculatorMemory(double value);
// A number as the calculator shows it: "12,5", "-0,001", "1E+20".
std::string CalculatorText(double value);

}  // namespace zorw
