// The eval command of zorw-batch: an arithmetic expression computed and shown as the expression
// dialog shows it.
#include <string>

#include "batch/batch.h"
#include "common/text_helpers.h"
#include "expr/evaluator.h"

namespace zorw::batch {
namespace {

// Computes one expression without a login or stock state: the text is converted to Windows-1250,
// evaluated, and printed with the chosen number of decimals. Three evaluator statuses become
// messages with exit code 1; any other status goes on to print the value.
int RunEval(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string expression = ctx.Text(ctx.args[0]);
  if (IsBlank(expression)) throw UsageError("the expression is blank");
  // The default "5" passes through the same range check as a given value, so decimals is within 0
  // to 18 afterwards.
  const int decimals = static_cast<int>(ctx.Number(ctx.Value("--decimals", "5"), 0, 18, "--decimals"));
  ExprStatus status = ExprStatus::kOk;
  const long double value = VypocetVyrazu(expression, ZeroResolver, &status);
  switch (status) {
    case ExprStatus::kTooLong:
      return ctx.Fail("Vyraz je delsi nez 255 znaku !");
    case ExprStatus::kTooManyResults:
      return ctx.Fail("Vyraz potrebuje vice nez 99 mezivysledku !");
    case ExprStatus::kNotFinite:
      return ctx.Fail("Hodnotu vyrazu nelze vypocitat !");
    default:
      break;
  }
  ctx.Print(ExprResultText(value, decimals) + "\n");
  return kExitOk;
}

BatchCommand reg{"eval", "eval [--decimals N] [--] EXPRESSION", {{"--decimals", true}}, RunEval, kNoGate};

}  // namespace
}  // namespace zorw::batch
