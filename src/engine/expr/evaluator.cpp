/*
 * Computes an arithmetic expression by rewriting its text until one operand is left. VypocetVyrazu
 * normalises the text and hands it to an Evaluation, whose Run resolves parentheses from the
 * inside out and whose Flat reduces the operators of each piece. Results live in numbered slots
 * shared by both, and tokens in the text point to them. A Refusal thrown at any depth ends the
 * work and becomes a status and the value 0. The remaining functions turn decimals and results
 * into dialog texts.
 */
#include "expr/evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

#include "common/text_helpers.h"

namespace zorw {
namespace {

// Function names in the order they are tested; a longer name that ends in a shorter one
// ("NNUL", "NUL") must stand first.
constexpr std::string_view kFunctions[] = {"ABS", "ARCTAN", "COS",  "EXP",  "FRAC", "INT", "LN",
                                           "SIN", "SQRT",   "PLUS", "NNUL", "NUL",  "SGN"};

bool IsOperatorChar(char c) {
  return c == '*' || c == '/' || c == '+' || c == '-';
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}

// INT and FRAC cut toward zero: -2.5 gives -2 and -0.5. A name that no test matches ends up as
// SGN, so a function added to kFunctions needs its own line here.
long double ApplyFunction(std::string_view name, long double x) {
  if (name == "ABS") return std::fabs(x);
  if (name == "ARCTAN") return std::atan(x);
  if (name == "COS") return std::cos(x);
  if (name == "EXP") return std::exp(x);
  if (name == "FRAC") return x - std::trunc(x);
  if (name == "INT") return std::trunc(x);
  if (name == "LN") return std::log(x);
  if (name == "SIN") return std::sin(x);
  if (name == "SQRT") return std::sqrt(x);
  if (name == "PLUS") return x > 0 ? 1 : 0;
  if (name == "NNUL") return x != 0 ? 1 : 0;
  if (name == "NUL") return x == 0 ? 1 : 0;
  return x > 0 ? 1 : (x < 0 ? -1 : 0);  // SGN
}

// Thrown inside the evaluation only, to abandon it with a forced 0.
struct Refusal {
  ExprStatus status;
};

class Evaluation {
 public:
  explicit Evaluation(const NameResolver& resolver) : resolver_(resolver) {}

  // The first ")" and the last "(" before it enclose a group with no parentheses inside. In
  // "2*(3+4)" Flat stores 7 in slot 1, Run stores it again in slot 2 and the text becomes "2*~ 2";
  // the closing Flat stores 14 in slot 3. Groups therefore use up slots beyond those of their
  // operations.
  long double Run(std::string text) {
    for (;;) {
      const size_t close = text.find(')');
      if (close == std::string::npos) break;
      const size_t open = text.rfind('(', close);
      if (open == std::string::npos) throw Refusal{ExprStatus::kUnmatchedClose};
      const long double value = Flat(text.substr(open + 1, close - open - 1));
      const int slot = Store(value);
      text.replace(open, close - open + 1, Token(slot));
      for (std::string_view name : kFunctions) {
        // The token now starts at open, so a function name must end exactly there. The size test
        // keeps the subtraction from wrapping below zero.
        if (open >= name.size() && std::string_view(text).substr(open - name.size(), name.size()) == name) {
          // The function result replaces its argument in the same slot; the token stays valid and
          // no further slot is used.
          slots_[slot] = Checked(ApplyFunction(name, slots_[slot]));
          text.erase(open - name.size(), name.size());
          break;
        }
      }
    }
    return Flat(text);
  }

 private:
  // Slot 7 gives "~ 7" and slot 12 gives "~12". Two characters suffice because Store refuses to go
  // past slot 99, and the blank cannot be confused with input, whose spaces are already removed.
  static std::string Token(int slot) {
    std::string t = "~";
    t += slot < 10 ? ' ' : static_cast<char>('0' + slot / 10);
    t += static_cast<char>('0' + slot % 10);
    return t;
  }

  static long double Checked(long double v) {
    if (!std::isfinite(v)) throw Refusal{ExprStatus::kNotFinite};
    return v;
  }

  int Store(long double value) {
    if (used_ >= kMaxIntermediateResults) throw Refusal{ExprStatus::kTooManyResults};
    slots_[++used_] = value;
    return used_;
  }

  // A flat expression: no parentheses. Reduces "*" and "/", then "+" and "-", each from the left.
  long double Flat(std::string s) {
    if (s.empty()) return 0;
    // With the 0 in front a leading sign becomes a binary operator: "-2*3" turns into "0-2*3", the
    // product is taken first and the result is -6.
    if (IsSign(s[0])) s.insert(0, "0");
    bool reduced = false;
    for (const char* ops : {"*/", "+-"}) {
      for (;;) {
        const size_t i = LeftmostOperator(s, ops);
        if (i == std::string::npos) break;
        // Left operand: after the nearest operator character, a sign standing after another
        // operator (or first) belonging to it.
        size_t start = 0;
        // In "2+-3*4" the scan back from "*" meets "-" standing after "+", so the left operand is
        // "-3" and the text becomes "2+~ 1" with -12 in slot 1.
        for (size_t k = i; k-- > 0;) {
          if (IsOperatorChar(s[k])) {
            start = (IsSign(s[k]) && (k == 0 || IsOperatorChar(s[k - 1]))) ? k : k + 1;
            break;
          }
        }
        // Right operand: an optional sign, then up to the next operator character.
        size_t end = i + 1;
        if (end < s.size() && IsSign(s[end])) ++end;
        while (end < s.size() && !IsOperatorChar(s[end])) ++end;
        const long double a = Operand(s.substr(start, i - start));
        const long double b = Operand(s.substr(i + 1, end - i - 1));
        const int slot = Store(Checked(Operate(a, s[i], b)));
        s.replace(start, end - start, Token(slot));
        reduced = true;
      }
    }
    // A lone operand also takes a slot and counts toward the limit.
    if (!reduced) return slots_[Store(Operand(s))];
    // The last reduction covers what was left of the text, so the newest slot holds the value of
    // the whole expression.
    return slots_[used_];
  }

  // The leftmost binary operator of the pair: one not standing first and not directly after another
  // operator character (there it is the sign of the right operand).
  static size_t LeftmostOperator(const std::string& s, const char* ops) {
    // In "2--3" the operator is the first "-"; the second one follows an operator character and
    // stays with the 3, which gives 5.
    for (size_t i = 1; i < s.size(); ++i) {
      if ((s[i] == ops[0] || s[i] == ops[1]) && !IsOperatorChar(s[i - 1])) return i;
    }
    return std::string::npos;
  }

  static long double Operate(long double a, char op, long double b) {
    switch (op) {
      case '*':
        return a * b;
      case '/':
        // A divisor below 1e-20 in size counts as 1, so 5/0 gives 5 and is not refused as not
        // finite.
        return a / (std::fabs(b) < 1e-20L ? 1 : b);
      case '+':
        return a + b;
      default:
        return a - b;
    }
  }

  long double Operand(std::string text) {
    bool negative = false;
    if (!text.empty() && IsSign(text[0])) {
      negative = text[0] == '-';
      text.erase(0, 1);
    }
    long double value = 0;
    if (text.empty()) return 0;  // an operand left empty by malformed input counts as 0
    // The resolver is called for numbers, PI and tokens as well, before their own value replaces
    // what it set; a resolver with side effects must expect that.
    resolver_(text, value);
    if (text == "PI") {
      value = std::numbers::pi_v<long double>;
    } else if (text.find_first_not_of("0123456789.") == std::string::npos) {
      value = DecimalValue(text);
    } else if (text[0] == '~') {
      int slot = 0;
      // The blank of a one-digit token is passed over: "~ 7" gives 7 and "~12" gives 12.
      for (size_t k = 1; k < 3 && k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9') slot = slot * 10 + (text[k] - '0');
      }
      value = (slot >= 1 && slot <= used_) ? slots_[slot] : 0;
    }
    return Checked(negative ? -value : value);
  }

  // Digits with dots: read up to a second dot, without regard to the process locale.
  static long double DecimalValue(const std::string& text) {
    const size_t dot = text.find('.');
    const size_t second = dot == std::string::npos ? std::string::npos : text.find('.', dot + 1);
    // "1.2.3" is cut to "1.2"; a second position of npos keeps the whole text. Below, ".5" becomes
    // "0.5" and "5." becomes "5".
    std::string number = text.substr(0, second);
    if (number == ".") return 0;
    if (number.front() == '.') number.insert(0, "0");
    if (number.back() == '.') number.pop_back();
    long double v = 0;
    std::from_chars(number.data(), number.data() + number.size(), v);
    return v;
  }

  // Held by reference, so the resolver must outlive the evaluation.
  const NameResolver& resolver_;
  long double slots_[kMaxIntermediateResults + 1] = {};
  // The number of the newest slot; slot 0 is never filled, which is why the array has one element
  // more than the limit.
  int used_ = 0;
};

}  // namespace

void ZeroResolver(const std::string& /*operand*/, long double& value) {
  value = 0;
}

long double VypocetVyrazu(const std::string& text, const NameResolver& resolver, ExprStatus* status) {
  std::string s;
  for (char c : text) {
    if (c == ' ') continue;
    s += c == ',' ? '.' : c;
  }
  // Names are upper-cased before anything compares them with kFunctions or "PI", so "sin(pi)"
  // works in any case.
  s = UpperCz(s);
  if (status) *status = ExprStatus::kOk;
  if (static_cast<int>(s.size()) > kMaxExpressionLength) {
    if (status) *status = ExprStatus::kTooLong;
    return 0;
  }
  try {
    Evaluation evaluation(resolver);
    return evaluation.Run(s);
  } catch (const Refusal& r) {
    if (status) *status = r.status;
    return 0;
  }
}

int ExprDecimals(const std::string& text) {
  if (IsBlank(text)) return 5;
  int n = 0;
  for (char c : text) {
    // Characters other than digits are passed over, so "1a2" reads as 12. Capping at 100 in each
    // step keeps a long row of digits from overflowing.
    if (c >= '0' && c <= '9') n = std::min(n * 10 + (c - '0'), 100);
  }
  return std::min(n, 18);
}

std::string ExprDecimalsText(int decimals) {
  return IntTextPlain(decimals, 5);
}

std::string ExprResultText(long double value, int decimals) {
  return FloatTextExt(25, std::clamp(decimals, 0, 18), value);
}

std::string ComputeExpressionText(const std::string& expression, int decimals) {
  // No status is asked for below, so a refused expression is formatted as the value 0.
  if (IsBlank(expression)) return "";
  return ExprResultText(VypocetVyrazu(expression), decimals);
}

}  // namespace zorw
