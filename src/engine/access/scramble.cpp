#include "access/scramble.h"

#include <array>
#include <cstdint>

namespace zorw {
namespace {

// Substitution: b -> (b * 167 + 89) mod 256; 167 is odd, so the map is one-to-one. Its inverse uses
// 167^-1 mod 256 = 23 (167 * 23 = 3841 = 15 * 256 + 1).
constexpr uint8_t Substitute(uint8_t b) {
  return static_cast<uint8_t>(b * 167 + 89);
}
constexpr uint8_t Unsubstitute(uint8_t b) {
  return static_cast<uint8_t>((b - 89) * 23);
}

// Column transposition: the content is laid out in rows of seven columns and read out column by
// column in this order.
constexpr int kColumns = 7;
constexpr std::array<int, kColumns> kColumnOrder = {3, 0, 5, 1, 6, 2, 4};

// Length of column c for a content of n bytes.
size_t ColumnLength(size_t n, int c) {
  size_t full_rows = n / kColumns;
  return full_rows + (static_cast<size_t>(c) < n % kColumns ? 1 : 0);
}

}  // namespace

std::string ScrambleRights(const std::string& plain) {
  const size_t n = plain.size();
  std::string out;
  out.reserve(n);
  for (int c : kColumnOrder) {
    for (size_t i = static_cast<size_t>(c); i < n; i += kColumns) {
      out.push_back(static_cast<char>(Substitute(static_cast<uint8_t>(plain[i]))));
    }
  }
  return out;
}

std::string UnscrambleRights(const std::string& stored) {
  const size_t n = stored.size();
  std::string out(n, '\0');
  size_t pos = 0;
  for (int c : kColumnOrder) {
    const size_t len = ColumnLength(n, c);
    for (size_t r = 0; r < len; ++r) {
      out[r * kColumns + static_cast<size_t>(c)] =
          static_cast<char>(Unsubstitute(static_cast<uint8_t>(stored[pos++])));
    }
  }
  return out;
}

}  // namespace zorw
