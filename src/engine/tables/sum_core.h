// The arithmetic of the summation: records made of a key part and numeric slices are ordered by the
// engine's key sort, consecutive equal keys form a group, and each group's numeric slices are added
// up in sorted order, exactly in decimal (each slice to at least 4 decimals, 128-bit totals). A group is
// kept only when some total reaches 0.0005 in absolute value; its totals are written in the slice
// width with the field's decimals, rounded half away from zero (decimals shrink before the whole part
// would be cut). A total whose whole part does not fit its slice is not written: the summation names
// the slice instead and writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"

namespace zorw {

struct SumLayout {
  int key_len = 0;            // bytes of the key part at the start of each record
  std::vector<int> widths;    // widths of the numeric slices that follow it
  std::vector<int> decimals;  // decimals of each numeric slice
  int RecordLength() const;
};

// Sums `count` records of layout.RecordLength() bytes laid one after another in `records`; the
// result has the same layout, one record per kept group, in key order. With the stable key sort
// (kind 2) the groups are gathered by a hash table and only the distinct keys are sorted. When some
// kept total does not fit its slice, the result is empty, `out_count` 0 and `overflow` (when given)
// the number slice's index (0-based); otherwise `overflow` is -1.
std::string SumRecords(std::string_view records, size_t count, const SumLayout& layout, int block, int kind,
                       size_t* out_count, int* overflow = nullptr);
// The same result by sorting every record by the engine's key sort and adding up runs of equal keys:
// the path of the other sort kinds, and the reference the hashed path is checked against.
std::string SumRecordsSorted(std::string_view records, size_t count, const SumLayout& layout, int block,
                             int kind, size_t* out_count, int* overflow = nullptr);

// The summation with the stable key sort (kind 2) over records given one at a time: the groups of
// equal keys are gathered in a hash table, each adding up its records in the order given, and only
// the distinct keys are sorted at the end. The same result as SumRecords with kind 2, without holding
// the records.
class GroupSum {
 public:
  explicit GroupSum(const SumLayout& layout);
  // Adds one record of layout.RecordLength() bytes: the key part, then the number slices.
  void Add(std::string_view record);
  size_t GroupCount() const { return hashes_.size(); }
  // The kept groups in key order, laid out as SumRecords returns them; `out_count` gets their count.
  // A total that does not fit: as SumRecords.
  std::string Result(int block, size_t* out_count, int* overflow = nullptr) const;
  // The same a group at a time: the kept groups in key order, and the record of one of them appended
  // to `out` (so that a writer can lay out each record as it writes it).
  std::vector<uint32_t> KeptInOrder(int block) const;
  void AppendResult(uint32_t group, std::string& out) const;
  // The first number slice (0-based) whose total in one of the groups `kept` does not fit the slice
  // even without decimals; -1 when every total fits.
  int Overflow(const std::vector<uint32_t>& kept) const;
  // The total of number slice `slice` in group `group`, at the slice's SumScale.
  Decimal TotalOf(uint32_t group, size_t slice) const;

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  std::string_view Key(uint32_t g) const;
  void Place(uint32_t g, size_t mask);

  SumLayout layout_;
  size_t key_len_, fields_;
  std::vector<size_t> offsets_;
  std::vector<int> scales_;       // the scale of each slice's totals (SumScale)
  std::vector<uint32_t> slots_;   // open addressing: group numbers, kEmpty for a free slot
  std::string keys_;              // the key of each group, key_len_ bytes apiece
  std::vector<uint64_t> hashes_;  // the hash of each group's key
  std::vector<Int128> totals_;    // fields_ running totals per group, in units of SumScale
};

// The decimals a total of a field with `decimals` is kept to: at least 4, so that the 0.0005 rule is
// exact.
inline int SumScale(int decimals) {
  return decimals > 4 ? decimals : 4;
}
// A number slice as a count of units of 10^-scale (rounded half away from zero beyond them), read as
// a stored number is read (ReadStoredDecimal), with a fast path for plain right-aligned numbers.
Int128 SliceUnits(std::string_view slice, int scale);

// The decimals of a number type code ("N2" -> 2); 0 when the second character is not a digit.
int CodeDecimals(const std::string& type_code);
// True for a type code that begins with "N".
bool IsNumberCode(const std::string& type_code);

}  // namespace zorw
