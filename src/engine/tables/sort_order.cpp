#include "tables/sort_order.h"

#include <algorithm>
#include <cstring>
#include <future>

namespace zorw {

namespace {

bool Less(std::string_view a, std::string_view b) {
  return a.compare(b) < 0;
}

// Block-local insertion sorts of the stepwise procedure, over input positions.
void StraightInsertion(std::vector<uint32_t>& a, const std::vector<std::string_view>& keys) {
  for (size_t i = 1; i < a.size(); ++i) {
    uint32_t x = a[i];
    size_t j = i;
    while (j > 0 && Less(keys[x], keys[a[j - 1]])) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = x;
  }
}

void BinaryInsertion(std::vector<uint32_t>& a, const std::vector<std::string_view>& keys) {
  for (size_t i = 1; i < a.size(); ++i) {
    uint32_t x = a[i];
    if (!Less(keys[x], keys[a[i - 1]])) continue;
    size_t low = 0;
    size_t high = i - 1;
    while (high - low > 5) {
      size_t mid = (low + high) / 2;
      if (Less(keys[a[mid]], keys[x])) {
        low = mid;
      } else {
        high = mid;
      }
    }
    size_t j = low;
    while (Less(keys[a[j]], keys[x])) ++j;
    std::memmove(&a[j + 1], &a[j], (i - j) * sizeof(uint32_t));
    a[j] = x;
  }
}

// The first eight bytes from `offset` as a big-endian number, zero-padded: ordering by it never
// contradicts the byte order of the texts.
uint64_t Prefix8(std::string_view key, size_t offset) {
  if (offset + 8 <= key.size()) {
    uint64_t v;
    std::memcpy(&v, key.data() + offset, 8);
    return __builtin_bswap64(v);
  }
  uint64_t v = 0;
  for (size_t k = 0; k < 8; ++k) {
    v <<= 8;
    if (offset + k < key.size()) v |= static_cast<unsigned char>(key[offset + k]);
  }
  return v;
}

// A key's first 24 bytes (after those every key shares) as three numbers, which settle most
// comparisons without reaching the key's text.
struct Entry {
  uint64_t prefix;
  uint64_t prefix2;  // the next eight bytes
  uint64_t prefix3;  // and the eight after those
  uint32_t pos;
};

}  // namespace

std::vector<uint32_t> SortOrderStepwise(const std::vector<std::string_view>& keys, int block, int kind) {
  const size_t n = keys.size();
  const size_t b = block < 1 ? 1 : static_cast<size_t>(block);
  std::vector<uint32_t> result;
  std::vector<uint32_t> merged;
  std::vector<uint32_t> part;
  result.reserve(n);
  merged.reserve(n);
  for (size_t start = 0; start < n; start += b) {
    const size_t end = std::min(n, start + b);
    part.clear();
    for (size_t i = start; i < end; ++i) part.push_back(static_cast<uint32_t>(i));
    if (kind == 1) {
      BinaryInsertion(part, keys);
    } else if (kind == 2) {
      StraightInsertion(part, keys);
    }
    merged.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < result.size() && j < part.size()) {
      if (Less(keys[part[j]], keys[result[i]])) {
        merged.push_back(part[j++]);
      } else {
        merged.push_back(result[i++]);
      }
    }
    merged.insert(merged.end(), result.begin() + static_cast<std::ptrdiff_t>(i), result.end());
    merged.insert(merged.end(), part.begin() + static_cast<std::ptrdiff_t>(j), part.end());
    result.swap(merged);
  }
  return result;
}

namespace {

// SortOrder of kinds 1 and 2 for the `n` keys from `keys`, which start a block; positions relative to it.
std::vector<uint32_t> SortRun(const std::string_view* keys, size_t n, size_t b, int kind) {
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
  if (n < 2) return order;

  // Bytes every key shares are skipped, so that the numeric prefix carries the distinguishing ones.
  size_t common = keys[0].size();
  for (size_t i = 1; i < n && common > 0; ++i) {
    const std::string_view k = keys[i];
    size_t c = std::min(common, k.size());
    size_t m = 0;
    while (m < c && k[m] == keys[0][m]) ++m;
    common = m;
  }

  std::vector<Entry> entries(n);
  for (size_t i = 0; i < n; ++i) {
    entries[i] = Entry{Prefix8(keys[i], common), Prefix8(keys[i], common + 8), Prefix8(keys[i], common + 16),
                       static_cast<uint32_t>(i)};
  }
  // Ties fall to the input position, which also keeps each block's equal keys together.
  std::sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    if (x.prefix2 != y.prefix2) return x.prefix2 < y.prefix2;
    if (x.prefix3 != y.prefix3) return x.prefix3 < y.prefix3;
    if (x.pos != y.pos) {
      const size_t skip = std::min(common + 24, std::min(keys[x.pos].size(), keys[y.pos].size()));
      int c = keys[x.pos].substr(skip).compare(keys[y.pos].substr(skip));
      if (c != 0) return c < 0;
    }
    return x.pos < y.pos;
  });
  for (size_t i = 0; i < n; ++i) order[i] = entries[i].pos;
  if (kind == 2) return order;

  // Kind 1: an entry moves (and lands before its equal keys) exactly when a greater key came before it
  // in its block; otherwise it stays after them.
  std::vector<char> moves(n, 0);
  for (size_t start = 0; start < n; start += b) {
    const size_t end = std::min(n, start + b);
    std::string_view top = keys[start];
    for (size_t i = start + 1; i < end; ++i) {
      if (Less(keys[i], top)) {
        moves[i] = 1;
      } else {
        top = keys[i];
      }
    }
  }
  std::vector<uint32_t> segment;
  size_t s = 0;
  while (s < n) {
    size_t e = s + 1;
    while (e < n && entries[e].pos / b == entries[s].pos / b && entries[e].prefix == entries[s].prefix &&
           keys[entries[e].pos] == keys[entries[s].pos]) {
      ++e;
    }
    if (e - s > 1) {
      segment.clear();
      for (size_t k = e; k > s; --k) {
        if (moves[entries[k - 1].pos]) segment.push_back(entries[k - 1].pos);
      }
      for (size_t k = s; k < e; ++k) {
        if (!moves[entries[k].pos]) segment.push_back(entries[k].pos);
      }
      std::copy(segment.begin(), segment.end(), order.begin() + static_cast<std::ptrdiff_t>(s));
    }
    s = e;
  }
  return order;
}

// Keys from this many on are sorted in two runs at once, on two threads, then merged.
constexpr size_t kTwoRunsFrom = size_t{1} << 16;

}  // namespace

std::vector<uint32_t> SortOrder(const std::vector<std::string_view>& keys, int block, int kind) {
  const size_t n = keys.size();
  if (kind != 1 && kind != 2) return SortOrderStepwise(keys, block, kind);
  const size_t b = block < 1 ? 1 : static_cast<size_t>(block);
  // The runs meet at a block boundary: kind 1 reorders equal keys only within a block, and across
  // blocks (so across the runs) equal keys keep their input order, which the merge keeps.
  const size_t split = n / 2 / b * b;
  if (n < kTwoRunsFrom || split == 0) return SortRun(keys.data(), n, b, kind);
  std::future<std::vector<uint32_t>> later =
      std::async(std::launch::async, [&] { return SortRun(keys.data() + split, n - split, b, kind); });
  const std::vector<uint32_t> first = SortRun(keys.data(), split, b, kind);
  const std::vector<uint32_t> second = later.get();
  std::vector<uint32_t> order;
  order.reserve(n);
  size_t i = 0, j = 0;
  while (i < first.size() && j < second.size()) {
    const uint32_t right = second[j] + static_cast<uint32_t>(split);
    if (Less(keys[right], keys[first[i]])) {
      order.push_back(right);
      ++j;
    } else {
      order.push_back(first[i++]);
    }
  }
  order.insert(order.end(), first.begin() + static_cast<std::ptrdiff_t>(i), first.end());
  for (; j < second.size(); ++j) order.push_back(second[j] + static_cast<uint32_t>(split));
  return order;
}

}  // namespace zorw
