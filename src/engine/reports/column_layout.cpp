/*
 * Turns the widths of the printed columns into table boundaries and inner widths. PrintedWidths
 * picks the widths, ComputeColumnLayout adds them up from position 1, and LayoutText writes the
 * result out as text.
 */
#include "reports/column_layout.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "tables/def_file.h"

namespace zorw {

ColumnLayout ComputeColumnLayout(const std::vector<int>& printed_widths, int right_width, LayoutKind kind,
                                 bool header2) {
  ColumnLayout layout;
  layout.header_lines = header2 ? 2 : 1;
  layout.bounds.push_back(1);
  for (int w : printed_widths) {
    const int width = std::clamp(w, 0, kLayoutMaxWidth);
    // Each boundary builds on the one before: widths 10 and 60 give the boundaries 1, 13, 65 and
    // the inner widths 11 and 51, as 60 is cut to 50.
    layout.bounds.push_back(layout.bounds.back() + width + 2);
    layout.inner.push_back(width + 1);
  }
  if (right_width > 0) {
    const int last = layout.bounds.back();
    if (kind == LayoutKind::FramedRtf) {
      layout.bounds.push_back(last + right_width);
      layout.inner.push_back(right_width - 1);
    } else {
      // Continuing that example with a right-hand width of 20, the graphic boundaries end 67, 90
      // with inner width 22; the framed ones end 65, 85 with 19.
      layout.bounds.back() = last + 2;
      layout.bounds.push_back(last + right_width + 5);
      layout.inner.push_back(right_width + 2);
      layout.right_hand = true;
    }
  }
  return layout;
}

std::vector<int> PrintedWidths(const ReportResults& results, const DefInfo& d) {
  std::vector<int> widths;
  // Fields are numbered from 1, so slot 0 of `printed` is skipped.
  for (int n = 1; n < static_cast<int>(results.printed.size()) && n <= d.FieldCount; ++n) {
    if (results.printed[static_cast<size_t>(n)]) widths.push_back(d.Width[n]);
  }
  return widths;
}

std::string LayoutText(const ColumnLayout& layout) {
  std::string out;
  for (int i = 0; i < layout.Columns(); ++i) {
    out += IntText(layout.bounds[static_cast<size_t>(i)], 5) + " " +
           IntText(layout.inner[static_cast<size_t>(i)], 5) + "\n";
  }
  out += "end " + IntText(layout.bounds.back(), 5) + "\n";
  out +=
      "columns " + IntText(layout.Columns(), 3) + (layout.right_hand ? " (right-hand text last)" : "") + "\n";
  out += "header lines " + IntText(layout.header_lines, 1) + "\n";
  return out;
}

}  // namespace zorw
