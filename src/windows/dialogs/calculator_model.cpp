/*
 * Keeps a calculator's state and works it key by key. Digits and the comma build the typed text,
 * from which the entry is read; operators and Equals fold the entry into the accumulator through
 * Apply. Operators have no precedence: 2 + 3 * 4 = gives 5 at the second operator and 20 at the
 * end. The memory value lies outside the class and is shared by all its instances.
 */
#include "dialogs/calculator_model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zorw {
namespace {
double g_memory = 0;
}  // namespace

double CalculatorMemory() {
  return g_memory;
}

void SetCalculatorMemory(double value) {
  g_memory = value;
}

std::string CalculatorText(double value) {
  // Also catches negative zero, which would otherwise print as "-0".
  if (value == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = buffer;
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

void CalculatorModel::StartEntry() {
  // After an error a digit, the comma or a memory recall starts afresh; operators, Equals, Negate
  // and Backspace do nothing.
  if (error_) Clear();
}

void CalculatorModel::Digit(char digit) {
  StartEntry();
  if (digit < '0' || digit > '9') return;
  // A lone zero is replaced, so 0 and 7 show "7" and not "07".
  if (typed_ == "0") typed_.clear();
  // The limit counts characters, so a comma or a minus sign uses up one of the 15.
  if (typed_.size() >= 15) return;
  typed_ += digit;
  TakeTyped();
}

void CalculatorModel::TakeTyped() {
  std::string number = typed_;
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  // Backspace can leave nothing or a bare minus sign; both count as zero.
  entry_ = number.empty() || number == "-" ? 0 : std::strtod(number.c_str(), nullptr);
  entered_ = true;
}

void CalculatorModel::Comma() {
  StartEntry();
  if (typed_.find(',') != std::string::npos) return;
  typed_ += typed_.empty() ? "0," : ",";
  entered_ = true;
}

void CalculatorModel::Backspace() {
  if (error_ || typed_.empty()) return;
  typed_.pop_back();
  TakeTyped();
}

void CalculatorModel::Negate() {
  if (error_) return;
  entry_ = -entry_;
  entered_ = true;
  // The typed text changes sign along with the value, as Display prefers the text.
  if (!typed_.empty()) {
    typed_ = typed_[0] == '-' ? typed_.substr(1) : "-" + typed_;
  }
}

void CalculatorModel::Apply() {
  double result = entry_;
  switch (pending_) {
    case '+':
      result = accumulator_ + entry_;
      break;
    case '-':
      result = accumulator_ - entry_;
      break;
    case '*':
      result = accumulator_ * entry_;
      break;
    case '/':
      if (entry_ == 0) {
        error_ = true;
        return;
      }
      result = accumulator_ / entry_;
      break;
    default:
      break;
  }
  if (!std::isfinite(result)) {
    error_ = true;
    return;
  }
  accumulator_ = result;
  // The result becomes the entry too, so it is shown and can be used again: 5 + = adds 5 to itself
  // and gives 10.
  entry_ = result;
}

void CalculatorModel::Operator(char op) {
  if (error_) return;
  // A second operator in a row only replaces the pending one.
  if (entered_ || pending_ == 0) Apply();
  if (error_) return;
  pending_ = op;
  typed_.clear();
  entered_ = false;
}

void CalculatorModel::Equals() {
  if (error_) return;
  Apply();
  if (error_) return;
  // With no operator pending, the next one takes the entry as its left side.
  pending_ = 0;
  typed_.clear();
  entered_ = false;
  SetCalculatorMemory(entry_);
}

void CalculatorModel::Clear() {
  typed_.clear();
  entry_ = 0;
  accumulator_ = 0;
  pending_ = 0;
  error_ = false;
  entered_ = false;
}

void CalculatorModel::ClearEntry() {
  if (error_) {
    Clear();
    return;
  }
  typed_.clear();
  entry_ = 0;
  // The zero counts as an entered number, so 8 + 5, clear entry, then another operator gives 8 +
  // 0.
  entered_ = true;
}

void CalculatorModel::StoreMemory() {
  if (!error_) SetCalculatorMemory(entry_);
}

void CalculatorModel::RecallMemory() {
  StartEntry();
  entry_ = CalculatorMemory();
  typed_.clear();
  entered_ = true;
}

std::string CalculatorModel::Display() const {
  if (error_) return "Chyba";
  return typed_.empty() ? CalculatorText(entry_) : typed_;
}

}  // namespace zorw
