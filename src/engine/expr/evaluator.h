// The arithmetic expression evaluator (`VypocetVyrazu`) and the result text of the expression
// dialog `TAVyraz`. The evaluator rewrites the expression text: every evaluated parenthesis group
// and every evaluated binary operation is replaced by a reference token to a numbered intermediate
// result ("~" and the slot number right-aligned in two characters).
#pragma once

#include <functional>
#include <string>

namespace zorw {

// Called with an operand text (upper-cased, without its sign) and the value to set. Numbers, PI
// and reference tokens override what the resolver sets.
using NameResolver = std::function<void(const std::string& operand, long double& value)>;

// The dialog's resolver: every name is 0.
void ZeroResolver(const std::string& operand, long double& value);

// Why an evaluation gave 0 without computing. The evaluator itself reports nothing to the user.
enum class ExprStatus {
  kOk,
  kUnmatchedClose,  // a ")" without a "(" before it: the result is 0
  kTooLong,         // more than 255 characters after the spaces are removed: refused, 0
  kTooManyResults,  // more than 99 intermediate results: refused, 0
  kNotFinite,       // an operation or function gave no finite number (LN(0), SQRT(-1), overflow): 0
};

inline constexpr int kMaxExpressionLength = 255;
inline constexpr int kMaxIntermediateResults = 99;

// Evaluates `text`; never fails. `status` (optional) tells why a result is a forced 0.
long double VypocetVyrazu(const std::string& text, const NameResolver& resolver = ZeroResolver,
                          ExprStatus* status = nullptr);

// The dialog's decimals: the number in `text` (digits only), limited to 0..18; a blank text keeps
// the default 5.
int ExprDecimals(const std::string& text);
// The decimals box on leaving it: the number right-aligned in 5 ("    5").
std::string ExprDecimalsText(int decimals);

// The dialog's result text: right-aligned in 25 characters (wider when the value needs it), decimal
// comma, `decimals` limited to 0..18; a value below half a unit of the last decimal is blank.
std::string ExprResultText(long double value, int decimals);

// The dialog's computation: blank expression -> empty text (nothing to show), else the result text
// of the expression evaluated with the zero resolver.
std::string ComputeExpressionText(const std::string& expression, int decimals);

}  // namespace zorw
