// The arithmetic of the summation: records made of a key part and numeric slices are ordered by the
// engine's key sort, consecutive equal keys form a group, and each group's numeric slices are added
// up in sorted order. A group is kept only when some total reaches 0.0005 in absolute value; its
// totals are written by the unrounded FloatText in the slice width with the field's decimals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorw {

struct SumLayout {
  int key_len = 0;            // bytes of the key part at the start of each record
  std::vector<int> widths;    // widths of the numeric slices that follow it
  std::vector<int> decimals;  // decimals of each numeric slice
  int RecordLength() const;
};

// Sums `count` records of layout.RecordLength() bytes laid one after another in `records`; the
// result has the same layout, one record per kept group, in key order.
std::string SumRecords(std::string_view records, size_t count, const SumLayout& layout, int block, int kind,
                       size_t* out_count);

// A number slice read as TextToFloat reads it (the first comma is the decimal point; characters other
// than digits, "-" and "." are ignored), with a fast path for plain right-aligned numbers.
double SliceToFloat(std::string_view slice);

// The decimals of a number type code ("N2" -> 2); 0 when the second character is not a digit.
int CodeDecimals(const std::string& type_code);
// True for a type code that begins with "N".
bool IsNumberCode(const std::string& type_code);

}  // namespace zorw
