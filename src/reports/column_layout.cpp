/*
 * Computes where report columns start and end, and prints the result as text. PrintedWidths picks
 * the widths from the shared DefModel, ComputeColumnLayout adds them up into boundaries, and
 * LayoutText lists them.
 */
#include "reports/column_layout.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "tables/def_file.h"

namespace zorw {

ColumnLayout ComputeColumnLayout(const std::vector<int>& printed_widths, int right_width, LayoutKind kind,
                                 bool has_header2) {
  ColumnLayout layout;
  layout.boundaries.push_back(1);
  for (int w : printed_widths) {
    // Widths 10 and 60 give boundaries 1, 13, 65 and inner widths 11, 51, the 60 being cut to 50.
    const int cut = std::min(w, 50);
    layout.boundaries.push_back(layout.boundaries.back() + cut + 2);
    layout.inner_widths.push_back(cut + 1);
  }
  if (right_width > 0) {
    const int last = layout.boundaries.back();
    if (kind == LayoutKind::FramedRtf) {
      layout.boundaries.push_back(last + right_width);
      layout.inner_widths.push_back(right_width - 1);
    } else {
      // `last` keeps the old boundary, from which the end is counted: 65 and a right width of 30
      // give 67 and 100, inner width 32.
      layout.boundaries.back() = last + 2;
      layout.boundaries.push_back(last + right_width + 5);
      layout.inner_widths.push_back(right_width + 2);
      layout.right_text_last = true;
    }
  }
  layout.columns = static_cast<int>(layout.inner_widths.size());
  layout.header_lines = has_header2 ? 2 : 1;
  return layout;
}

std::vector<int> PrintedWidths(const ReportResults& results) {
  const DefInfo& d = DefModel();
  std::vector<int> widths;
  // Entry 0 is skipped because fields count from 1.
  for (int n = 1; n < static_cast<int>(results.printed.size()) && n <= d.FieldCount; ++n) {
    if (results.printed[static_cast<size_t>(n)]) widths.push_back(d.Width[n]);
  }
  return widths;
}

std::string LayoutText(const ColumnLayout& layout) {
  std::string out;
  for (int i = 0; i < layout.columns; ++i) {
    out += IntText(layout.boundaries[static_cast<size_t>(i)], 5) + " " +
           IntText(layout.inner_widths[static_cast<size_t>(i)], 5) + "\n";
  }
  // The loop prints only column starts, so the closing boundary is added here; `boundaries` must
  // not be empty.
  out += "end " + IntText(layout.boundaries.back(), 5) + "\n";
  out += "columns " + IntText(layout.columns, 3) + (layout.right_text_last ? " (right-hand text last)" : "") +
         "\n";
  out += "header lines " + IntText(layout.header_lines, 1) + "\n";
  return out;
}

}  // namespace zorw
