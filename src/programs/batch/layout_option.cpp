/*
 * Turns a comma-separated list of rising column boundaries into a ColumnLayout, deriving the inner
 * widths once the whole list is read.
 */
#include "batch/layout_option.h"

namespace zorw::batch {

ColumnLayout LayoutFromText(Context& ctx, const std::string& text) {
  ColumnLayout layout;
  size_t start = 0;
  // With <= a trailing comma still yields a last, empty item, which goes to the number check
  // instead of being dropped.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const int previous = layout.bounds.empty() ? 0 : layout.bounds.back();
    layout.bounds.push_back(static_cast<int>(ctx.Number(item, previous + 1, 100000, "--layout boundary")));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (layout.bounds.size() < 2) throw UsageError("--layout needs at least two boundaries");
  // "1,13,35" gives 13 - 1 - 1 = 11 and 35 - 13 - 1 = 21.
  for (size_t i = 0; i + 1 < layout.bounds.size(); ++i)
    layout.inner.push_back(layout.bounds[i + 1] - layout.bounds[i] - 1);
  return layout;
}

}  // namespace zorw::batch
