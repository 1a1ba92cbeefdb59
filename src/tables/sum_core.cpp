#include "tables/sum_core.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/text_helpers.h"
#include "tables/sort_order.h"

namespace zorw {

int SumLayout::RecordLength() const {
  int len = key_len;
  for (int w : widths) len += w;
  return len;
}

int CodeDecimals(const std::string& type_code) {
  if (type_code.size() >= 2 && type_code[1] >= '0' && type_code[1] <= '9') return type_code[1] - '0';
  return 0;
}

bool IsNumberCode(const std::string& type_code) {
  return !type_code.empty() && type_code[0] == 'N';
}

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
  for (; i < n && plain; ++i) {
    if (slice[i] != ' ') plain = false;
  }
  if (plain) {
    if (!digits && len == 0) return 0.0;
    if (digits) {
      double value = 0;
      auto [end, ec] = std::from_chars(clean, clean + len, value);
      if (ec == std::errc() && end == clean + len) return value;
    }
  }
  return TextToFloat(std::string(slice));
}

std::string SumRecords(std::string_view records, size_t count, const SumLayout& layout, int block, int kind,
                       size_t* out_count) {
  const size_t stride = static_cast<size_t>(layout.RecordLength());
  const size_t key_len = static_cast<size_t>(layout.key_len);
  const size_t fields = layout.widths.size();
  std::vector<std::string_view> keys(count);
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
    bool keep = false;
    for (double t : totals) {
      if (std::fabs(t) >= 0.0005) keep = true;
    }
    if (!keep) return;
    out.append(key);
    for (size_t f = 0; f < fields; ++f) {
      const int width = layout.widths[f];
      std::string text = FloatTextUnrounded(width, layout.decimals[f], totals[f]);
      text.resize(static_cast<size_t>(width), ' ');
      out.append(text);
    }
    ++written;
  };

  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = order[k];
    if (k > 0 && keys[i] != keys[order[k - 1]]) {
      close_group(keys[order[k - 1]]);
      std::fill(totals.begin(), totals.end(), 0.0);
    }
    const std::string_view rec = records.substr(i * stride, stride);
    for (size_t f = 0; f < fields; ++f) {
      totals[f] += SliceToFloat(rec.substr(offsets[f], static_cast<size_t>(layout.widths[f])));
    }
  }
  if (count > 0) close_group(keys[order[count - 1]]);
  if (out_count) *out_count = written;
  return out;
}

}  // namespace zorw
