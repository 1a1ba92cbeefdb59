// Exact decimal numbers for money and quantities: a 128-bit count of units of 10^-scale. Every number
// that enters a field is read by ParseDecimal (the one parser of typed and loaded numbers); numbers
// already stored in fields are read by ReadStoredDecimal. Rounding is half away from zero at the
// decimals asked for; nothing here passes through binary floating point.
//
// The typed form ParseDecimal accepts: leading and trailing blanks (spaces), then an optional sign
// ("+" or "-"), digits with at most one decimal mark ("," or "."), at least one digit. Nothing else:
// no thousands separators, exponents, hexadecimal, "nan", second signs or second marks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorw {

__extension__ typedef __int128 Int128;

// The most decimals a Decimal keeps (more typed decimals are rounded to it) and the most digits of a
// whole part ParseDecimal takes (a longer one fits no field).
inline constexpr int kMaxDecimalScale = 18;
inline constexpr int kMaxWholeDigits = 19;

struct Decimal {
  Int128 units = 0;  // the value times 10^scale
  int scale = 0;     // 0..kMaxDecimalScale
  bool IsZero() const { return units == 0; }
  bool Negative() const { return units < 0; }
};

// 10^n for n in 0..38.
Int128 PowerOfTen(int n);

// The typed number (see the accepted form above); a blank text is zero. nullopt for anything else.
std::optional<Decimal> ParseDecimal(std::string_view text);
// A number already stored in a field, read as the stored-number rules read it: the first "," is the
// decimal point, characters other than digits, "-" and "." are ignored, and the longest leading
// number of the rest counts (nothing readable: zero). Exact, without binary rounding.
Decimal ReadStoredDecimal(std::string_view text);

// `d` at `scale` decimals (0..kMaxDecimalScale), rounded half away from zero when decimals are dropped.
Decimal Rescale(const Decimal& d, int scale);
// The units of `d` at `scale` decimals, rounded half away from zero.
inline Int128 UnitsAt(const Decimal& d, int scale) {
  return Rescale(d, scale).units;
}

// Exact sum and difference (at the larger of the two scales); negation.
Decimal operator+(const Decimal& a, const Decimal& b);
Decimal operator-(const Decimal& a, const Decimal& b);
Decimal operator-(const Decimal& a);
// Compares the values (whatever their scales).
int Compare(const Decimal& a, const Decimal& b);
inline bool operator==(const Decimal& a, const Decimal& b) {
  return Compare(a, b) == 0;
}
inline bool operator<(const Decimal& a, const Decimal& b) {
  return Compare(a, b) < 0;
}
inline bool operator>(const Decimal& a, const Decimal& b) {
  return Compare(a, b) > 0;
}

// a x b rounded half away from zero to `decimals`; nullopt when the product leaves 128 bits.
std::optional<Decimal> Multiply(const Decimal& a, const Decimal& b, int decimals);
// a / b rounded half away from zero to `decimals`; nullopt for b = 0 or a quotient beyond 128 bits.
std::optional<Decimal> Divide(const Decimal& a, const Decimal& b, int decimals);

// The field text of `d`: rounded half away from zero to `decimals`, decimal comma, right-aligned in
// `width`; while it is wider than `width` and has decimals, one decimal fewer (rounded again from
// `d`). With `blank_zero` a value that rounds to zero is `width` spaces. When even the whole part
// does not fit, the text is longer than `width` (see FitsField).
std::string DecimalText(const Decimal& d, int width, int decimals, bool blank_zero = true);
// True when `d` rounded to a whole number (sign included) fits `width` characters: its field text is
// then at most `width` long.
bool FitsField(const Decimal& d, int width);
// The plain text of `d` at its own scale, decimal point "." ("-12.50"); for tests and messages.
std::string DecimalPlain(const Decimal& d);

}  // namespace zorw
