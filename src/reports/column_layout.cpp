#include "reports/column_layout.h"

#include <algorithm>

namespace zorw {

ColumnLayout ComputeColumnLayout(const std::vector<int>& printed_widths, int right_width, LayoutKind kind,
                                 bool header2) {
  ColumnLayout layout;
  layout.header_lines = header2 ? 2 : 1;
  layout.bounds.push_back(1);
  for (int w : printed_widths) {
    const int width = std::clamp(w, 0, kLayoutMaxWidth);
    layout.bounds.push_back(layout.bounds.back() + width + 2);
    layout.inner.push_back(width + 1);
  }
  if (right_width > 0) {
    const int last = layout.bounds.back();
    if (kind == LayoutKind::FramedRtf) {
      layout.bounds.push_back(last + right_width);
      layout.inner.push_back(right_width - 1);
    } else {
      layout.bounds.back() = last + 2;
      layout.bounds.push_back(last + right_width + 5);
      layout.inner.push_back(right_width + 2);
      layout.right_hand = true;
    }
  }
  return layout;
}

}  // namespace zorw
