/*
 * Sums the number slices of fixed-length records per distinct key, by one of two routes. The
 * sorted route orders all the records and closes a group wherever the key changes. The hashed
 * route, GroupSum, adds each record to its group on arrival and sorts only the distinct keys when
 * the result is asked for. Both read slices as 128-bit integers through SliceUnits and share Kept,
 * OverflowOf and AppendTotals, so the threshold, the width check and the output text cannot drift
 * apart. Groups below the threshold are dropped before their width is checked.
 */
#include "tables/sum_core.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "common/text_helpers.h"
#include "tables/sort_order.h"

namespace zorw {

// The stride between records: the key and all slices lie side by side with no separator, so
// {key_len 6, widths 8 and 10} gives 24.
int SumLayout::RecordLength() const {
  int len = key_len;
  for (int w : widths) len += w;
  return len;
}

// Reads a single digit, so "N12" gives 1; a code shorter than two characters gives 0.
int CodeDecimals(const std::string& type_code) {
  if (type_code.size() >= 2 && type_code[1] >= '0' && type_code[1] <= '9') return type_code[1] - '0';
  return 0;
}

bool IsNumberCode(const std::string& type_code) {
  return !type_code.empty() && type_code[0] == 'N';
}

// Works on whole integers so that no binary rounding enters a total. With scale 4, "-12,5" is read
// as value 125 with 1 decimal, then multiplied by 10^3 and negated to -125000. A blank or empty
// slice gives 0.
Int128 SliceUnits(std::string_view slice, int scale) {
  // Plain form: spaces, an optional minus, at most 18 digits with at most one "," or "." and no more
  // decimals than `scale`, spaces.
  size_t i = 0;
  const size_t n = slice.size();
  while (i < n && slice[i] == ' ') ++i;
  bool negative = false;
  if (i < n && slice[i] == '-') {
    negative = true;
    ++i;
  }
  uint64_t value = 0;
  // -1 means no separator seen yet; it also makes a second separator end the loop.
  int digits = 0, decimals = -1;
  bool plain = true;
  for (; i < n; ++i) {
    const char c = slice[i];
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<uint64_t>(c - '0');
      // Leading zeros are not counted. The value may wrap on a very long number, but by then
      // digits is above 18 and the value is discarded.
      if (value != 0) ++digits;
      if (decimals >= 0) ++decimals;
    } else if ((c == ',' || c == '.') && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  // Anything but spaces after the number, as in "12 5", sends the slice to the general reader.
  for (; i < n && plain; ++i) plain = slice[i] == ' ';
  if (plain && digits <= 18 && decimals <= scale) {
    const Int128 units = static_cast<Int128>(value) * PowerOfTen(scale - std::max(decimals, 0));
    return negative ? -units : units;
  }
  // Too many digits, more decimals than the scale or any other form ends here, where UnitsAt
  // brings the decimal to the same scale.
  return UnitsAt(ReadStoredDecimal(slice), scale);
}

namespace {

// True when some total of a group reaches 0.0005 in absolute value: the group is kept.
bool Kept(const Int128* totals, const SumLayout& layout) {
  for (size_t f = 0; f < layout.widths.size(); ++f) {
    // 0.0005 in the slice's own units: 5 at scale 4, 500 at scale 6. SumScale never goes below 4,
    // so the exponent is never negative.
    const Int128 half_thousandth = 5 * PowerOfTen(SumScale(layout.decimals[f]) - 4);
    if (totals[f] >= half_thousandth || totals[f] <= -half_thousandth) return true;
  }
  // A layout without number slices also ends here, so none of its groups is kept.
  return false;
}

Decimal Total(Int128 units, int decimals) {
  Decimal d;
  d.units = units;
  d.scale = SumScale(decimals);
  return d;
}

// The first slice whose total does not fit it; -1 when all do.
int OverflowOf(const Int128* totals, const SumLayout& layout) {
  for (size_t f = 0; f < layout.widths.size(); ++f) {
    if (!FitsField(Total(totals[f], layout.decimals[f]), layout.widths[f])) return static_cast<int>(f);
  }
  return -1;
}

// Appends a group (its key, then each total in its slice) to `out`.
void AppendTotals(std::string_view key, const Int128* totals, const SumLayout& layout, std::string& out) {
  out.append(key);
  for (size_t f = 0; f < layout.widths.size(); ++f) {
    const int width = layout.widths[f];
    std::string text = DecimalText(Total(totals[f], layout.decimals[f]), width, layout.decimals[f]);
    // Every slice must fill its width exactly, or the slices and records after it would shift.
    text.resize(static_cast<size_t>(width), ' ');
    out.append(text);
  }
}

// The scale of each slice's totals.
std::vector<int> Scales(const SumLayout& layout) {
  std::vector<int> scales;
  for (int d : layout.decimals) scales.push_back(SumScale(d));
  return scales;
}

}  // namespace

// Needs at least count * RecordLength() bytes in `records`. The key views point into that buffer,
// so it must stay unchanged during the call.
std::string SumRecordsSorted(std::string_view records, size_t count, const SumLayout& layout, int block,
                             int kind, size_t* out_count, int* overflow) {
  const size_t stride = static_cast<size_t>(layout.RecordLength());
  const size_t key_len = static_cast<size_t>(layout.key_len);
  const size_t fields = layout.widths.size();
  std::vector<std::string_view> keys(count);
  for (size_t i = 0; i < count; ++i) keys[i] = records.substr(i * stride, key_len);
  // Positions of records, not the records themselves, are sorted; equal keys become neighbours,
  // which the run detection below relies on.
  const std::vector<uint32_t> order = SortOrder(keys, block, kind);

  std::vector<size_t> offsets(fields);
  size_t off = key_len;
  for (size_t f = 0; f < fields; ++f) {
    offsets[f] = off;
    off += static_cast<size_t>(layout.widths[f]);
  }

  const std::vector<int> scales = Scales(layout);
  std::string out;
  size_t written = 0;
  int too_wide = -1;
  std::vector<Int128> totals(fields, 0);
  auto close_group = [&](std::string_view key) {
    // After the first overflow later groups are skipped, so the reported slice is that of the
    // first failing group in key order.
    if (too_wide >= 0 || !Kept(totals.data(), layout)) return;
    too_wide = OverflowOf(totals.data(), layout);
    AppendTotals(key, totals.data(), layout, out);
    ++written;
  };

  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = order[k];
    // A changed key ends the run: the previous group is closed under its own key and the totals
    // restart from zero.
    if (k > 0 && keys[i] != keys[order[k - 1]]) {
      close_group(keys[order[k - 1]]);
      std::fill(totals.begin(), totals.end(), 0);
    }
    const std::string_view rec = records.substr(i * stride, stride);
    for (size_t f = 0; f < fields; ++f) {
      totals[f] += SliceUnits(rec.substr(offsets[f], static_cast<size_t>(layout.widths[f])), scales[f]);
    }
  }
  // The last run has no following key to close it.
  if (count > 0) close_group(keys[order[count - 1]]);
  if (overflow) *overflow = too_wide;
  // The groups already appended, including the failing one, are thrown away so that no partial
  // result gets out.
  if (too_wide >= 0) {
    out.clear();
    written = 0;
  }
  if (out_count) *out_count = written;
  return out;
}

// The slot count starts at 1024 and only doubles, so it stays a power of two and `hash & mask` is
// a valid slot.
GroupSum::GroupSum(const SumLayout& layout)
    : layout_(layout),
      key_len_(static_cast<size_t>(layout.key_len)),
      fields_(layout.widths.size()),
      offsets_(layout.widths.size()),
      scales_(Scales(layout)),
      slots_(1024, kEmpty) {
  size_t off = key_len_;
  for (size_t f = 0; f < fields_; ++f) {
    offsets_[f] = off;
    off += static_cast<size_t>(layout.widths[f]);
  }
}

// Looks the key up by linear probing, makes a new group when it meets a free slot, then adds the
// slices to the group's totals. Group numbers follow first appearance and index keys_, hashes_ and
// totals_ alike.
void GroupSum::Add(std::string_view record) {
  const std::string_view key = record.substr(0, key_len_);
  const uint64_t h = std::hash<std::string_view>{}(key);
  size_t mask = slots_.size() - 1;
  uint32_t group = kEmpty;
  for (size_t at = h & mask;; at = (at + 1) & mask) {
    const uint32_t g = slots_[at];
    if (g == kEmpty) break;
    // The stored hash is compared first to avoid most key comparisons; the key still decides,
    // since different keys can share a hash.
    if (hashes_[g] == h && Key(g) == key) {
      group = g;
      break;
    }
  }
  if (group == kEmpty) {
    group = static_cast<uint32_t>(hashes_.size());
    keys_.append(key);
    hashes_.push_back(h);
    totals_.resize(totals_.size() + fields_, 0);
    // At most half the slots are used, so a probe always meets a free one. The 513th group doubles
    // 1024 slots to 2048, and the older groups are placed again because their slots depend on the
    // mask.
    if (hashes_.size() * 2 > slots_.size()) {
      slots_.assign(slots_.size() * 2, kEmpty);
      mask = slots_.size() - 1;
      for (uint32_t g = 0; g < group; ++g) Place(g, mask);
    }
    Place(group, mask);
  }
  // Taken only after the resize above, which may move the array.
  Int128* totals = totals_.data() + static_cast<size_t>(group) * fields_;
  for (size_t f = 0; f < fields_; ++f) {
    totals[f] += SliceUnits(record.substr(offsets_[f], static_cast<size_t>(layout_.widths[f])), scales_[f]);
  }
}

std::vector<uint32_t> GroupSum::KeptInOrder(int block) const {
  // The keys are distinct, so their order is that of the key sort.
  std::vector<std::string_view> keys(hashes_.size());
  for (uint32_t g = 0; g < keys.size(); ++g) keys[g] = Key(g);
  std::vector<uint32_t> order = SortOrder(keys, block, 2);
  // Removes groups under the threshold without disturbing the key order of the rest.
  std::erase_if(order, [this](uint32_t g) {
    return !Kept(totals_.data() + static_cast<size_t>(g) * fields_, layout_);
  });
  return order;
}

Decimal GroupSum::TotalOf(uint32_t group, size_t slice) const {
  return Total(totals_[static_cast<size_t>(group) * fields_ + slice], layout_.decimals[slice]);
}

// Expects the list from KeptInOrder, so the slice reported belongs to the first failing group in
// key order.
int GroupSum::Overflow(const std::vector<uint32_t>& kept) const {
  for (const uint32_t g : kept) {
    const int f = OverflowOf(totals_.data() + static_cast<size_t>(g) * fields_, layout_);
    if (f >= 0) return f;
  }
  return -1;
}

void GroupSum::AppendResult(uint32_t group, std::string& out) const {
  AppendTotals(Key(group), totals_.data() + static_cast<size_t>(group) * fields_, layout_, out);
}

// Widths are checked for all kept groups before anything is appended.
std::string GroupSum::Result(int block, size_t* out_count, int* overflow) const {
  const std::vector<uint32_t> kept = KeptInOrder(block);
  const int too_wide = Overflow(kept);
  if (overflow) *overflow = too_wide;
  if (too_wide >= 0) {
    if (out_count) *out_count = 0;
    return "";
  }
  std::string out;
  out.reserve(kept.size() * static_cast<size_t>(layout_.RecordLength()));
  for (const uint32_t g : kept) AppendResult(g, out);
  if (out_count) *out_count = kept.size();
  return out;
}

// The view points into keys_, so adding a new group can invalidate it.
std::string_view GroupSum::Key(uint32_t g) const {
  return std::string_view(keys_).substr(static_cast<size_t>(g) * key_len_, key_len_);
}

// The group's hash must already be stored and a free slot must exist, or the loop would not end.
void GroupSum::Place(uint32_t g, size_t mask) {
  size_t at = hashes_[g] & mask;
  while (slots_[at] != kEmpty) at = (at + 1) & mask;
  slots_[at] = g;
}

std::string SumRecords(std::string_view records, size_t count, const SumLayout& layout, int block, int kind,
                       size_t* out_count, int* overflow) {
  // Only the stable key sort (kind 2) adds up each group in input order, as the hash table does.
  if (kind != 2 || count >= UINT32_MAX)
    return SumRecordsSorted(records, count, layout, block, kind, out_count, overflow);
  const size_t stride = static_cast<size_t>(layout.RecordLength());
  GroupSum sum(layout);
  for (size_t i = 0; i < count; ++i) sum.Add(records.substr(i * stride, stride));
  return sum.Result(block, out_count, overflow);
}

}  // namespace zorw
