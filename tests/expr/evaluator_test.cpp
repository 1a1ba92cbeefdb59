/*
 * Pins the results of the expression evaluator and the text its dialog shows. A table of
 * expressions runs through one parameterized check, and separate tests cover brackets, name
 * lookup, function matching, size limits and non-finite results. A refused expression gives 0, so
 * the status is what tells a refusal from a genuine zero. The last two tests cover how a result is
 * laid out and how the decimals setting is read.
 */
#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zorw {
namespace {

struct EvalCase {
  const char* text;
  long double expected;
};

class EvaluatorValues : public ::testing::TestWithParam<EvalCase> {};

// Starts from an error status, so an evaluator that left the status unset on success would fail
// here.
TEST_P(EvaluatorValues, GivesTheValue) {
  const EvalCase& c = GetParam();
  ExprStatus status = ExprStatus::kTooLong;
  // ZeroResolver makes unknown names count as 0, which is why "X+1" gives 1.
  const long double v = VypocetVyrazu(c.text, ZeroResolver, &status);
  EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.expected), 1e-12) << c.text;
  EXPECT_EQ(status, ExprStatus::kOk) << c.text;
}

// Comma and point both mark decimals, so "NNUL(0,1)" tests the single value 0.1 and gives 1. A
// zero divisor counts as 1, hence 10/0 = 10. An unclosed "(2" gives 0 but still reports kOk.
INSTANTIATE_TEST_SUITE_P(
    Grammar, EvaluatorValues,
    ::testing::Values(
        EvalCase{"2+3*4", 14}, EvalCase{"(2+3)*4", 20}, EvalCase{"-2*3", -6}, EvalCase{"2*(-3)", -6},
        EvalCase{"10/0", 10}, EvalCase{"sqrt(16) + abs(-2,5)", 6.5L}, EvalCase{"SGN(-7)", -1},
        EvalCase{"SGN(0)", 0}, EvalCase{"sgn(3)", 1}, EvalCase{"NUL(0)", 1}, EvalCase{"NUL(2)", 0},
        EvalCase{"NNUL(0,1)", 1}, EvalCase{"NNUL(0)", 0}, EvalCase{"PLUS(0)", 0}, EvalCase{"PLUS(0.5)", 1},
        EvalCase{"FRAC(-2.75)", -0.75L}, EvalCase{"INT(-2.75)", -2}, EvalCase{"PI*2", 6.283185307179586L},
        EvalCase{"X+1", 1}, EvalCase{"10-2-3", 5}, EvalCase{"8/4/2", 1}, EvalCase{"1 0 + 0 , 5", 10.5L},
        EvalCase{"((1+2)*(3+4))", 21}, EvalCase{"exp(ln(5))", 5}, EvalCase{"cos(0)+sin(0)", 1},
        EvalCase{"arctan(1)*4", 3.141592653589793L}, EvalCase{"abs(int(-7,9))", 7}, EvalCase{"+5", 5},
        EvalCase{"1/1e-30", -29},                    // "1E" is a name (0), so 1/1E - 30
        EvalCase{"5/0,00000000000000000000001", 5},  // divisors below 1e-20 count as 1
        // Left open by the grammar: a sign after an operator belongs to the operand...
        EvalCase{"2*-3", -6}, EvalCase{"2--3", 5}, EvalCase{"-2*-3+1", 7}, EvalCase{"6/+2", 3},
        // ...and an operand left empty counts as 0.
        EvalCase{"()", 0}, EvalCase{"sqrt()+1", 1}, EvalCase{"2*", 0}, EvalCase{"2**3", 0}, EvalCase{"*3", 0},
        EvalCase{"", 0}, EvalCase{"(2", 0}, EvalCase{"1.2.3", 1.2L}, EvalCase{".5", 0.5L}));

TEST(Evaluator, UnmatchedCloseGivesZero) {
  ExprStatus status = ExprStatus::kOk;
  EXPECT_EQ(VypocetVyrazu("2)+3", ZeroResolver, &status), 0);
  EXPECT_EQ(status, ExprStatus::kUnmatchedClose);
  EXPECT_EQ(VypocetVyrazu("(1+2))"), 0);
}

// The resolver is asked even for "2" and answers 100, yet the literal wins: 12.5 * 2 = 25, not
// 1250. Names arrive in upper case, and "pi" likewise keeps its own value.
TEST(Evaluator, ResolverGivesNamesAndNumbersOverrideIt) {
  std::string seen;
  NameResolver r = [&](const std::string& name, long double& v) {
    seen += name + ";";
    v = name == "CENA" ? 12.5L : 100;
  };
  EXPECT_EQ(VypocetVyrazu("cena*2", r), 25);
  EXPECT_EQ(seen, "CENA;2;");
  EXPECT_EQ(VypocetVyrazu("-Cena", r), -12.5L);  // the sign is removed before the resolver is asked
  EXPECT_NEAR(static_cast<double>(VypocetVyrazu("pi", r)), 3.14159265358979, 1e-12);
}

// There is no implied multiplication, so "2(3)" is 0 rather than 6.
TEST(Evaluator, FunctionNamesAreTestedInOrderAndOnlyOneApplies) {
  // NNUL is tested before NUL; "XSIN" applies SIN and leaves the name X glued to the result.
  EXPECT_EQ(VypocetVyrazu("nnul(5)"), 1);
  EXPECT_EQ(VypocetVyrazu("1+xsin(0)"), 1);
  EXPECT_EQ(VypocetVyrazu("abs(abs(-3))"), 3);
  EXPECT_EQ(VypocetVyrazu("2(3)"), 0);  // "2~ 1" is a name
}

// Length counts without spaces: the second case has 509 characters but only 255 digits, and
// passes, while 256 digits are refused.
TEST(Evaluator, RefusesWhatDoesNotFit) {
  struct Case {
    std::string text;
    ExprStatus status;
  } cases[] = {
      {std::string(256, '1'), ExprStatus::kTooLong},
      {"1" + std::string(254, ' ') + std::string(254, '1'), ExprStatus::kOk},
      {"sqrt(-1)", ExprStatus::kNotFinite},
      {"ln(0)", ExprStatus::kNotFinite},
      {"exp(100000)", ExprStatus::kNotFinite},
  };
  // 100 additions need 100 intermediate results.
  std::string sum = "1";
  for (int i = 0; i < 100; ++i) sum += "+1";
  std::string sum99 = "1";
  // 98 additions to the initial 1 give 99 and still fit.
  for (int i = 0; i < 98; ++i) sum99 += "+1";
  for (const Case& c : cases) {
    ExprStatus status = ExprStatus::kOk;
    const long double v = VypocetVyrazu(c.text, ZeroResolver, &status);
    EXPECT_EQ(status, c.status) << c.text.substr(0, 20);
    if (c.status != ExprStatus::kOk) {
      EXPECT_EQ(v, 0);
    }
  }
  ExprStatus status = ExprStatus::kOk;
  EXPECT_EQ(VypocetVyrazu(sum, ZeroResolver, &status), 0);
  EXPECT_EQ(status, ExprStatus::kTooManyResults);
  // The status still holds the previous error, so this also checks that a successful call resets
  // it to kOk.
  EXPECT_EQ(VypocetVyrazu(sum99, ZeroResolver, &status), 99);
  EXPECT_EQ(status, ExprStatus::kOk);
}

// Results are right-aligned: 18 spaces plus the 7 characters of "6,50000" make 25. Blank input
// gives an empty string instead of padding. A request for 40 decimals is cut to 18. For 1e20, 21
// digits and the comma leave room for 3 decimals; 1e25 keeps all its digits, although they exceed
// the width.
TEST(ExprDialog, ResultTextIs25WideWithDecimalComma) {
  EXPECT_EQ(ComputeExpressionText("sqrt(16) + abs(-2,5)", 5), std::string(18, ' ') + "6,50000");
  EXPECT_EQ(ComputeExpressionText("1/3", 0), std::string(25, ' '));  // below half a unit: blank
  EXPECT_EQ(ComputeExpressionText("2/3", 0), std::string(24, ' ') + "1");
  EXPECT_EQ(ComputeExpressionText("-1/8", 3), std::string(19, ' ') + "-0,125");
  EXPECT_EQ(ComputeExpressionText("   ", 5), "");
  EXPECT_EQ(ExprResultText(1, 40), std::string(5, ' ') + "1," + std::string(18, '0'));
  // Decimals give way before the text grows past 25 characters.
  EXPECT_EQ(ExprResultText(1e20L, 5), "100000000000000000000,000");
  EXPECT_EQ(ExprResultText(1e25L, 5), "10000000000000000000000000");
}

// Empty input means 5, but an explicit 0 is kept. Leading spaces and trailing text are ignored,
// and 99 is limited to 18.
TEST(ExprDialog, DecimalsBox) {
  EXPECT_EQ(ExprDecimals(""), 5);
  EXPECT_EQ(ExprDecimals("  7x"), 7);
  EXPECT_EQ(ExprDecimals("99"), 18);
  EXPECT_EQ(ExprDecimals("0"), 0);
  EXPECT_EQ(ExprDecimalsText(5), "    5");
  EXPECT_EQ(ExprDecimalsText(0), "    0");
}

}  // namespace
}  // namespace zorw
