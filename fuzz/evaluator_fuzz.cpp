// Fuzzes the expression evaluator and the dialog's result text: any text gives a finite value or a
// forced 0, and the result text is never narrower than 25 characters.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "expr/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int decimals = data[0] % 20;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  zorw::ExprStatus status = zorw::ExprStatus::kOk;
  const long double value = zorw::VypocetVyrazu(text, zorw::ZeroResolver, &status);
  if (!std::isfinite(value)) std::abort();
  if (status != zorw::ExprStatus::kOk && value != 0) std::abort();
  if (zorw::ExprResultText(value, decimals).size() < 25) std::abort();
  return 0;
}
