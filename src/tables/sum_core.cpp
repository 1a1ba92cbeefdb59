/*
 * Adds up the number fields of fixed-length text records that share a key and writes one record of
 * the same layout per group, in key order. SumRecordsSorted sorts the records and totals each run
 * of equal keys, while GroupSum collects the groups in a hash table and sorts only the distinct
 * keys. SumRecords chooses between them. Both leave out a group whose totals are all below 0.0005
 * in absolute value.
 */
#include "tables/sum_core.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "common/text_helpers.h"
#include "tables/sort_order.h"

namespace zorw {

// This is also the distance between records: a key of 10 with widths 12 and 8 gives 30.
int SumLayout::RecordLength() const {
  int len = key_len;
  for (int w : widths) len += w;
  return len;
}

// Only the second character counts: "N2" gives 2, "N12" gives 1 and "N" gives 0.
int CodeDecimals(const std::string& type_code) {
  if (type_code.size() >= 2 && type_code[1] >= '0' && type_code[1] <= '9') return type_code[1] - '0';
  return 0;
}

bool IsNumberCode(const std::string& type_code) {
  return !type_code.empty() && type_code[0] == 'N';
}

// Parses the common form without allocating and leaves everything else to TextToFloat. "  -12,50 "
// is gathered as "-12.50" and gives -12.5. A number too long for the buffer also takes the slow
// way.
double SliceToFloat(std::string_view slice) {
  // Plain form: spaces, an optional minus, digits with at most one "," or ".", spaces.
  char clean[64];
  size_t len = 0;
  size_t i = 0;
  const size_t n = slice.size();
  while (i < n && slice[i] == ' ') ++i;
  bool plain = true;
  bool digits = false;
  bool point = false;
  if (i < n && slice[i] == '-') clean[len++] = slice[i++];
  for (; i < n && plain; ++i) {
    const char c = slice[i];
    if (c >= '0' && c <= '9') {
      if (len >= sizeof(clean))
        plain = false;
      else
        clean[len++] = c;
      digits = true;
    } else if ((c == ',' || c == '.') && !point) {
      point = true;
      if (len >= sizeof(clean))
        plain = false;
      else
        clean[len++] = '.';
    } else if (c == ' ') {
      break;
    } else {
      plain = false;
    }
  }
  // Only spaces may follow the number, so "1 2" is not plain.
  for (; i < n && plain; ++i) {
    if (slice[i] != ' ') plain = false;
  }
  if (plain) {
    // An all-space slice is zero. A lone "-" or "," has no digits but a non-zero length, and falls
    // through to TextToFloat.
    if (!digits && len == 0) return 0.0;
    if (digits) {
      double value = 0;
      auto [end, ec] = std::from_chars(clean, clean + len, value);
      if (ec == std::errc() && end == clean + len) return value;
    }
  }
  return TextToFloat(std::string(slice));
}

namespace {

// True when some total of a group reaches 0.0005 in absolute value: the group is kept.
bool Kept(const double* totals, size_t fields) {
  // With no fields to add up the loop finds nothing, so such a group is not kept.
  for (size_t f = 0; f < fields; ++f) {
    if (std::fabs(totals[f]) >= 0.0005) return true;
  }
  return false;
}

// Appends a group (its key, then each total in its slice) to `out`.
void AppendTotals(std::string_view key, const double* totals, const SumLayout& layout, std::string& out) {
  out.append(key);
  for (size_t f = 0; f < layout.widths.size(); ++f) {
    const int width = layout.widths[f];
    std::string text = FloatTextUnrounded(width, layout.decimals[f], totals[f]);
    // Forces the text to the exact width, cutting a longer one, because a slice of another length
    // would shift the rest of the output.
    text.resize(static_cast<size_t>(width), ' ');
    out.append(text);
  }
}

// Appends one kept group to `out`; false when every total is below 0.0005 in absolute value and the
// group is left out.
bool AppendGroup(std::string_view key, const double* totals, const SumLayout& layout, std::string& out) {
  if (!Kept(totals, layout.widths.size())) return false;
  AppendTotals(key, totals, layout, out);
  return true;
}

}  // namespace

std::string SumRecordsSorted(std::string_view records, size_t count, const SumLayout& layout, int block,
                             int kind, size_t* out_count) {
  const size_t stride = static_cast<size_t>(layout.RecordLength());
  const size_t key_len = static_cast<size_t>(layout.key_len);
  const size_t fields = layout.widths.size();
  std::vector<std::string_view> keys(count);
  // The input must hold count full records; substr throws if a record would start past its end.
  for (size_t i = 0; i < count; ++i) keys[i] = records.substr(i * stride, key_len);
  const std::vector<uint32_t> order = SortOrder(keys, block, kind);

  std::vector<size_t> offsets(fields);
  size_t off = key_len;
  for (size_t f = 0; f < fields; ++f) {
    offsets[f] = off;
    off += static_cast<size_t>(layout.widths[f]);
  }

  std::string out;
  size_t written = 0;
  std::vector<double> totals(fields, 0.0);
  auto close_group = [&](std::string_view key) {
    if (AppendGroup(key, totals.data(), layout, out)) ++written;
  };

  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = order[k];
    // Equal keys are neighbours in sorted order, so a key that differs from the previous one ends
    // the group.
    if (k > 0 && keys[i] != keys[order[k - 1]]) {
      close_group(keys[order[k - 1]]);
      std::fill(totals.begin(), totals.end(), 0.0);
    }
    const std::string_view rec = records.substr(i * stride, stride);
    for (size_t f = 0; f < fields; ++f) {
      totals[f] += SliceToFloat(rec.substr(offsets[f], static_cast<size_t>(layout.widths[f])));
    }
  }
  // The last group has no following key to close it.
  if (count > 0) close_group(keys[order[count - 1]]);
  if (out_count) *out_count = written;
  return out;
}

// The number of slots must stay a power of two, since size - 1 serves as the bit mask for probing;
// Add keeps this by doubling.
GroupSum::GroupSum(const SumLayout& layout)
    : layout_(layout),
      key_len_(static_cast<size_t>(layout.key_len)),
      fields_(layout.widths.size()),
      offsets_(layout.widths.size()),
      slots_(1024, kEmpty) {
  size_t off = key_len_;
  for (size_t f = 0; f < fields_; ++f) {
    offsets_[f] = off;
    off += static_cast<size_t>(layout.widths[f]);
  }
}

// Finds the record's group by linear probing, or creates it, and adds the fields to its totals. A
// group's number is its position in hashes_, and its key and totals lie at that number times their
// length in keys_ and totals_, so the three must grow together.
void GroupSum::Add(std::string_view record) {
  const std::string_view key = record.substr(0, key_len_);
  const uint64_t h = std::hash<std::string_view>{}(key);
  size_t mask = slots_.size() - 1;
  uint32_t group = kEmpty;
  // The search ends because at least half of the slots are empty after each insertion.
  for (size_t at = h & mask;; at = (at + 1) & mask) {
    const uint32_t g = slots_[at];
    if (g == kEmpty) break;
    if (hashes_[g] == h && Key(g) == key) {
      group = g;
      break;
    }
  }
  if (group == kEmpty) {
    group = static_cast<uint32_t>(hashes_.size());
    keys_.append(key);
    hashes_.push_back(h);
    totals_.resize(totals_.size() + fields_, 0.0);
    // The 513th group makes 1026 > 1024 and doubles the table to 2048 slots. The mask changes with
    // it, so the older groups are placed again before the new one.
    if (hashes_.size() * 2 > slots_.size()) {
      slots_.assign(slots_.size() * 2, kEmpty);
      mask = slots_.size() - 1;
      for (uint32_t g = 0; g < group; ++g) Place(g, mask);
    }
    Place(group, mask);
  }
  // Taken only now because the resize above may have moved the totals.
  double* totals = totals_.data() + static_cast<size_t>(group) * fields_;
  for (size_t f = 0; f < fields_; ++f) {
    totals[f] += SliceToFloat(record.substr(offsets_[f], static_cast<size_t>(layout_.widths[f])));
  }
}

std::vector<uint32_t> GroupSum::KeptInOrder(int block) const {
  // The keys are distinct, so their order is that of the key sort.
  std::vector<std::string_view> keys(hashes_.size());
  for (uint32_t g = 0; g < keys.size(); ++g) keys[g] = Key(g);
  std::vector<uint32_t> order = SortOrder(keys, block, 2);
  // Removal keeps the remaining groups in sorted order.
  std::erase_if(order, [this](uint32_t g) {
    return !Kept(totals_.data() + static_cast<size_t>(g) * fields_, fields_);
  });
  return order;
}

void GroupSum::AppendResult(uint32_t group, std::string& out) const {
  AppendTotals(Key(group), totals_.data() + static_cast<size_t>(group) * fields_, layout_, out);
}

std::string GroupSum::Result(int block, size_t* out_count) const {
  const std::vector<uint32_t> kept = KeptInOrder(block);
  std::string out;
  out.reserve(kept.size() * static_cast<size_t>(layout_.RecordLength()));
  for (const uint32_t g : kept) AppendResult(g, out);
  if (out_count) *out_count = kept.size();
  return out;
}

// The view points into keys_ and may dangle once Add appends another key.
std::string_view GroupSum::Key(uint32_t g) const {
  return std::string_view(keys_).substr(static_cast<size_t>(g) * key_len_, key_len_);
}

// Does not look for an equal key, so each group may be placed only once per table, and a free slot
// must exist.
void GroupSum::Place(uint32_t g, size_t mask) {
  size_t at = hashes_[g] & mask;
  while (slots_[at] != kEmpty) at = (at + 1) & mask;
  slots_[at] = g;
}

std::string SumRecords(std::string_view records, size_t count, const SumLayout& layout, int block, int kind,
                       size_t* out_count) {
  // Only the stable key sort (kind 2) adds up each group in input order, as the hash table does.
  if (kind != 2 || count >= UINT32_MAX)
    return SumRecordsSorted(records, count, layout, block, kind, out_count);
  // The order of additions can change the last digits of a floating-point total, so records are
  // fed in input order.
  const size_t stride = static_cast<size_t>(layout.RecordLength());
  GroupSum sum(layout);
  for (size_t i = 0; i < count; ++i) sum.Add(records.substr(i * stride, stride));
  return sum.Result(block, out_count);
}

}  // namespace zorw
