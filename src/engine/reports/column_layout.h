// The column layout that the framed RTF pages ("Sestava II") and the graphic pages ("Sestava III")
// draw their table by: character boundaries (1-based positions in the report line) and inner widths
// of the printed columns in table order, plus the right-hand text column when the report has one.
#pragma once

#include <string>
#include <vector>

#include "reports/ses_generator.h"
#include "tables/def_file.h"

namespace zorw {

enum class LayoutKind { FramedRtf, Graphic };  // Sestava II, Sestava III

struct ColumnLayout {
  std::vector<int> bounds;  // start of each column, then the end boundary: inner.size() + 1 entries
  std::vector<int> inner;   // characters of each column inside its frame
  bool right_hand = false;  // the last column holds the right-hand text (graphic pages only)
  int header_lines = 1;     // 1, or 2 with header II; the renderer adds the page-top lines
  int Columns() const { return static_cast<int>(inner.size()); }
  bool operator==(const ColumnLayout&) const = default;
};

// Values wider than this are cut in the report, so no column is drawn wider.
inline constexpr int kLayoutMaxWidth = 50;

// The layout over the Def widths of the printed columns in table order. The first boundary is 1;
// a column of width w adds the boundary previous + min(w, 50) + 2 and has the inner width
// min(w, 50) + 1. A right-hand width R > 0 adds one more column: for the framed pages ending at the
// last boundary + R with the inner width R - 1; for the graphic pages the last boundary moves 2 to
// the right, the new end is the old last boundary + R + 5 and the inner width R + 2.
ColumnLayout ComputeColumnLayout(const std::vector<int>& printed_widths, int right_width, LayoutKind kind,
                                 bool header2);

// The Def widths (from `def`, the report's Def) of the columns a report printed.
std::vector<int> PrintedWidths(const ReportResults& results, const DefInfo& def);

// One line per column ("start boundary, inner width", right-aligned numbers), then the end boundary,
// the column count and the header lines; Windows-1250 text with LF line ends, for the batch tool.
std::string LayoutText(const ColumnLayout& layout);

}  // namespace zorw
