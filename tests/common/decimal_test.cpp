// The decimal numbers of money and quantities: the one parser of typed numbers (what it takes and what
// it refuses), the reading of stored numbers, rounding half away from zero where binary rounding goes
// wrong, and golden figures worked out by hand.
#include "common/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorw {
namespace {

struct ParseCase {
  const char* text;
  const char* plain;  // nullptr: refused
};

TEST(Decimal, ParsesOnlyASignDigitsAndOneDecimalMark) {
  const ParseCase cases[] = {
      {"12", "12"},
      {"  12,50  ", "12.50"},
      {"12.5", "12.5"},
      {"-0,001", "-0.001"},
      {"+7", "7"},
      {",5", "0.5"},
      {"5,", "5"},
      {"", "0"},
      {"     ", "0"},
      {"0001234567,891", "1234567.891"},
      {"12345,67891", "12345.67891"},
      // Refused: thousands separators, letters, exponents, hexadecimal, two marks, two signs.
      {"1.250,00", nullptr},
      {"1.000,5", nullptr},
      {"1 000", nullptr},
      {"abc", nullptr},
      {"1e3", nullptr},
      {"0x10", nullptr},
      {"5,5,5", nullptr},
      {"nan", nullptr},
      {"inf", nullptr},
      {"--5", nullptr},
      {"+-5", nullptr},
      {"5-", nullptr},
      {"-", nullptr},
      {",", nullptr},
      {"12 kg", nullptr},
      {"\t12", nullptr},
      {"12345678901234567890", nullptr},  // a whole part of 20 digits fits no field
  };
  for (const ParseCase& c : cases) {
    const std::optional<Decimal> d = ParseDecimal(c.text);
    if (c.plain == nullptr) {
      EXPECT_FALSE(d.has_value()) << "'" << c.text << "' read as " << DecimalPlain(*d);
    } else {
      ASSERT_TRUE(d.has_value()) << "'" << c.text << "' refused";
      EXPECT_EQ(DecimalPlain(*d), c.plain) << c.text;
    }
  }
}

TEST(Decimal, StoredNumbersAreReadByTheStoredNumberRulesExactly) {
  const std::pair<const char*, const char*> cases[] = {
      {"   1234,50", "1234.50"},
      {"1 234,5", "1234.5"},
      {"x12", "12"},
      {"12-3", "12"},
      {"1.5.5", "1.5"},
      {"abc", "0"},
      {"  -  7 ", "-7"},
      {",5", "0.5"},
      {"", "0"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(DecimalPlain(ReadStoredDecimal(text)), plain) << text;
}

struct TextCase {
  const char* number;
  int width, decimals;
  const char* text;
};

// Rounding half away from zero at the field's decimals: the cases binary rounding got wrong (10,005
// and 1,005; 2,0015 and 1,0005) round alike; decimals shrink before the whole part is cut.
TEST(Decimal, FieldTextRoundsHalfAwayFromZero) {
  const TextCase cases[] = {
      {"10,005", 10, 2, "     10,01"},
      {"1,005", 10, 2, "      1,01"},
      {"-1,005", 10, 2, "     -1,01"},
      {"2,0015", 16, 3, "           2,002"},
      {"1,0005", 16, 3, "           1,001"},
      {"1,0004", 16, 3, "           1,000"},
      {"12345,67891", 10, 2, "  12345,68"},
      {"1234567,891", 10, 2, "1234567,89"},
      {"1234.567", 8, 2, " 1234,57"},
      {"1234.567", 6, 2, "1234,6"},
      {"99999,996", 8, 2, "100000,0"},
      {"0,004", 8, 2, "        "},
      {"-0,004", 8, 2, "        "},
      {"1234567", 6, 2, "1234567"},  // longer than its field: see FitsField
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(DecimalText(*ParseDecimal(c.number), c.width, c.decimals), c.text) << c.number;
  }
  EXPECT_EQ(DecimalText(*ParseDecimal("0"), 6, 2, false), "  0,00");
}

TEST(Decimal, AValueFitsAFieldWhenItsWholePartDoes) {
  EXPECT_TRUE(FitsField(*ParseDecimal("123456,9"), 6));
  EXPECT_FALSE(FitsField(*ParseDecimal("999999,5"), 6));  // rounds to 1000000
  EXPECT_FALSE(FitsField(*ParseDecimal("1234567"), 6));
  EXPECT_TRUE(FitsField(*ParseDecimal("-12345"), 6));
  EXPECT_FALSE(FitsField(*ParseDecimal("-123456"), 6));
}

// Golden figures, worked out by hand.
TEST(Decimal, GoldenSumsProductsAndAveragePrices) {
  // 1234567891,23 + 100 000 x 0,10 = 1234567891,23 + 10000,00 = 1234577891,23 (binary: ...91,22).
  Decimal total = *ParseDecimal("1234567891,23");
  const Decimal dime = *ParseDecimal("0,10");
  for (int i = 0; i < 100000; ++i) total = total + dime;
  EXPECT_EQ(DecimalText(total, 15, 2), "  1234577891,23");

  // 2 000 x 999999999999,99 = 1999999999999980,00: sixteen whole digits do not fit a width of 15.
  Decimal big;
  const Decimal each = *ParseDecimal("999999999999,99");
  for (int i = 0; i < 2000; ++i) big = big + each;
  EXPECT_EQ(DecimalPlain(big), "1999999999999980.00");
  EXPECT_FALSE(FitsField(big, 15));
  EXPECT_TRUE(FitsField(big, 16));

  // Amount = price x quantity at 2 decimals: 10,005 x 3 = 30,015 -> 30,02; 1,005 x 1 -> 1,01.
  EXPECT_EQ(DecimalPlain(*Multiply(*ParseDecimal("10,005"), *ParseDecimal("3"), 2)), "30.02");
  EXPECT_EQ(DecimalPlain(*Multiply(*ParseDecimal("1,005"), *ParseDecimal("1"), 2)), "1.01");
  EXPECT_EQ(DecimalPlain(*Multiply(*ParseDecimal("12,34"), *ParseDecimal("-2,5"), 2)), "-30.85");

  // Average prices: 120,00 / 8 = 15,00; 100,00 / 3 = 33,33; 200,00 / 3 = 66,666... -> 66,67;
  // 1999799999999037,34 / 20000000000000 = 99,989999999995... -> 99,99.
  const auto price = [](const char* amount, const char* quantity) {
    return DecimalPlain(*Divide(*ParseDecimal(amount), *ParseDecimal(quantity), 2));
  };
  EXPECT_EQ(price("120,00", "8,000"), "15.00");
  EXPECT_EQ(price("100,00", "3,000"), "33.33");
  EXPECT_EQ(price("200,00", "3,000"), "66.67");
  EXPECT_EQ(price("-200,00", "3,000"), "-66.67");
  EXPECT_EQ(price("1999799999999037,34", "20000000000000,000"), "99.99");
  EXPECT_FALSE(Divide(*ParseDecimal("1"), *ParseDecimal("0,000"), 2).has_value());
  // Beyond 128 bits there is no product, never a wrapped one.
  const Decimal huge = *ParseDecimal("-9999999999999999999,999999999999999999");
  EXPECT_FALSE(Multiply(huge, huge, 2).has_value());
  EXPECT_EQ(DecimalPlain(*Multiply(huge, *ParseDecimal("1"), 2)), "-10000000000000000000.00");
}

}  // namespace
}  // namespace zorw
