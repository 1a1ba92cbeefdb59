// The decimal numbers: 128-bit integer arithmetic with explicit overflow checks, rounding half away
// from zero.
#include "common/decimal.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zorw {

namespace {

constexpr std::array<Int128, 39> MakePowers() {
  std::array<Int128, 39> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}
constexpr std::array<Int128, 39> kPowers = MakePowers();

Int128 Abs(Int128 x) {
  return x < 0 ? -x : x;
}

// a x b into `out`; false when the product leaves 128 bits. (No __builtin_mul_overflow: on 128-bit
// operands some compilers call a runtime helper that the GNU runtime library does not have.)
bool MulOverflows(Int128 a, Int128 b, Int128* out) {
  constexpr Int128 kMax = ((static_cast<Int128>(1) << 126) - 1) * 2 + 1;
  if (a == 0 || b == 0) {
    *out = 0;
    return false;
  }
  if (a < -kMax || b < -kMax) return true;  // the one value without a positive counterpart
  const Int128 abs_a = a < 0 ? -a : a, abs_b = b < 0 ? -b : b;
  if (abs_b > kMax / abs_a) return true;
  *out = a * b;
  return false;
}

bool FitsInt64(Int128 x) {
  return x >= INT64_MIN && x <= INT64_MAX;
}

// num / den rounded half away from zero (den != 0); 64-bit division where both fit.
Int128 DivRound(Int128 num, Int128 den) {
  if (FitsInt64(num) && FitsInt64(den) && den != -1) {
    const int64_t n = static_cast<int64_t>(num), d = static_cast<int64_t>(den);
    int64_t q = n / d;
    const int64_t r = n % d;
    const int64_t ar = r < 0 ? -r : r, ad = d < 0 ? -d : d;
    if (r != 0 && ar >= ad - ar) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
  }
  Int128 q = num / den;
  const Int128 r = num % den;
  if (r != 0 && Abs(r) >= Abs(den) - Abs(r)) q += ((num < 0) != (den < 0)) ? -1 : 1;
  return q;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits of `whole` and `fraction` (each only digits) as units at min(fraction digits, max scale),
// the first dropped fraction digit rounding half away from zero; nullopt for a whole part that is too
// long.
std::optional<Decimal> FromDigits(std::string_view whole, std::string_view fraction, bool negative) {
  size_t lead = 0;
  while (lead + 1 < whole.size() && whole[lead] == '0') ++lead;
  whole.remove_prefix(lead);
  if (whole.size() > static_cast<size_t>(kMaxWholeDigits)) return std::nullopt;
  const size_t kept = std::min(fraction.size(), static_cast<size_t>(kMaxDecimalScale));
  Int128 units = 0;
  for (char c : whole) units = units * 10 + (c - '0');
  for (size_t i = 0; i < kept; ++i) units = units * 10 + (fraction[i] - '0');
  if (fraction.size() > kept && fraction[kept] >= '5') ++units;
  Decimal d;
  d.units = negative ? -units : units;
  d.scale = static_cast<int>(kept);
  return d;
}

}  // namespace

Int128 PowerOfTen(int n) {
  return kPowers[static_cast<size_t>(std::clamp(n, 0, 38))];
}

std::optional<Decimal> ParseDecimal(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) return Decimal{};
  bool negative = false;
  if (text[b] == '+' || text[b] == '-') {
    negative = text[b] == '-';
    ++b;
  }
  size_t i = b;
  while (i < e && IsDigit(text[i])) ++i;
  const std::string_view whole = text.substr(b, i - b);
  std::string_view fraction;
  if (i < e && (text[i] == ',' || text[i] == '.')) {
    const size_t from = ++i;
    while (i < e && IsDigit(text[i])) ++i;
    fraction = text.substr(from, i - from);
  }
  if (i != e || (whole.empty() && fraction.empty())) return std::nullopt;
  return FromDigits(whole.empty() ? std::string_view("0") : whole, fraction, negative);
}

Decimal ReadStoredDecimal(std::string_view text) {
  // The fast path: a plain number with blanks around it, as the fields hold them.
  if (std::optional<Decimal> plain = ParseDecimal(text)) return *plain;
  std::string rest;
  bool comma_seen = false;
  for (char c : text) {
    if (c == ',' && !comma_seen) {
      comma_seen = true;
      c = '.';
    }
    if (IsDigit(c) || c == '-' || c == '.') rest += c;
  }
  // The longest leading number: an optional "-", digits, an optional "." and digits.
  size_t i = 0;
  const bool negative = i < rest.size() && rest[i] == '-';
  if (negative) ++i;
  const size_t w = i;
  while (i < rest.size() && IsDigit(rest[i])) ++i;
  const std::string_view all(rest);
  const std::string_view whole = all.substr(w, i - w);
  std::string_view fraction;
  if (i < rest.size() && rest[i] == '.') {
    const size_t from = ++i;
    while (i < rest.size() && IsDigit(rest[i])) ++i;
    fraction = all.substr(from, i - from);
  }
  if (whole.empty() && fraction.empty()) return Decimal{};
  return FromDigits(whole.empty() ? std::string_view("0") : whole, fraction, negative).value_or(Decimal{});
}

Decimal Rescale(const Decimal& d, int scale) {
  scale = std::clamp(scale, 0, kMaxDecimalScale);
  if (scale == d.scale) return d;
  Decimal r;
  r.scale = scale;
  r.units = scale > d.scale ? d.units * kPowers[static_cast<size_t>(scale - d.scale)]
                            : DivRound(d.units, kPowers[static_cast<size_t>(d.scale - scale)]);
  return r;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale, b.scale);
  Decimal r;
  r.scale = scale;
  r.units = Rescale(a, scale).units + Rescale(b, scale).units;
  return r;
}

Decimal operator-(const Decimal& a) {
  Decimal r = a;
  r.units = -a.units;
  return r;
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  return a + (-b);
}

int Compare(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale, b.scale);
  const Int128 x = Rescale(a, scale).units, y = Rescale(b, scale).units;
  return x < y ? -1 : x > y ? 1 : 0;
}

std::optional<Decimal> Multiply(const Decimal& a, const Decimal& b, int decimals) {
  Int128 product = 0;
  if (MulOverflows(a.units, b.units, &product)) return std::nullopt;
  const int scale = a.scale + b.scale;
  decimals = std::clamp(decimals, 0, kMaxDecimalScale);
  Decimal r;
  r.scale = decimals;
  if (decimals >= scale) {
    if (MulOverflows(product, kPowers[static_cast<size_t>(decimals - scale)], &r.units)) return std::nullopt;
  } else {
    r.units = DivRound(product, kPowers[static_cast<size_t>(scale - decimals)]);
  }
  return r;
}

std::optional<Decimal> Divide(const Decimal& a, const Decimal& b, int decimals) {
  if (b.units == 0) return std::nullopt;
  decimals = std::clamp(decimals, 0, kMaxDecimalScale);
  // a / b at `decimals` = a.units x 10^(b.scale - a.scale + decimals) / b.units.
  const int e = b.scale - a.scale + decimals;
  Int128 num = a.units, den = b.units;
  if (e >= 0) {
    if (MulOverflows(num, kPowers[static_cast<size_t>(e)], &num)) return std::nullopt;
  } else if (MulOverflows(den, kPowers[static_cast<size_t>(-e)], &den)) {
    return Decimal{0, decimals};
  }
  Decimal r;
  r.scale = decimals;
  r.units = DivRound(num, den);
  return r;
}

namespace {

// The digits of a non-negative number.
std::string Digits(Int128 x) {
  if (x == 0) return "0";
  std::string s;
  if (x <= static_cast<Int128>(UINT64_MAX)) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* at = end;
    for (uint64_t v = static_cast<uint64_t>(x); v > 0; v /= 10) *--at = static_cast<char>('0' + v % 10);
    return std::string(at, end);
  }
  while (x > 0) {
    s += static_cast<char>('0' + static_cast<int>(x % 10));
    x /= 10;
  }
  std::reverse(s.begin(), s.end());
  return s;
}

// The text of `units` at `scale` with the decimal mark `mark`, without padding.
std::string UnitsText(Int128 units, int scale, char mark) {
  std::string digits = Digits(Abs(units));
  if (scale > 0) {
    if (digits.size() <= static_cast<size_t>(scale))
      digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(scale), 1, mark);
  }
  if (units < 0) digits.insert(0, 1, '-');
  return digits;
}

}  // namespace

std::string DecimalText(const Decimal& d, int width, int decimals, bool blank_zero) {
  int places = std::clamp(decimals, 0, kMaxDecimalScale);
  Decimal r = Rescale(d, places);
  std::string text = UnitsText(r.units, places, ',');
  while (static_cast<int>(text.size()) > width && places > 0) {
    --places;
    r = Rescale(d, places);
    text = UnitsText(r.units, places, ',');
  }
  if (blank_zero && r.units == 0) return std::string(static_cast<size_t>(std::max(width, 0)), ' ');
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

bool FitsField(const Decimal& d, int width) {
  if (width <= 0) return true;  // a field without a width sets no limit
  const Int128 whole = Rescale(d, 0).units;
  const size_t length = Digits(Abs(whole)).size() + (whole < 0 ? 1 : 0);
  return static_cast<int>(length) <= width;
}

std::string DecimalPlain(const Decimal& d) {
  return UnitsText(d.units, d.scale, '.');
}

}  // namespace zorw
