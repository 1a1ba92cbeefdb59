// The column layout that the framed RTF report (Sestava II) and the graphic report pages
// (Sestava III) draw their frames by: column boundaries (1-based character positions in the report
// line) and inner widths over the printed columns in table order, with the right-hand text as one
// more column when the report has one.
#pragma once

#include <string>
#include <vector>

#include "reports/ses_generator.h"

namespace zorw {

enum class LayoutKind { FramedRtf, GraphicPages };  // Sestava II, Sestava III

struct ColumnLayout {
  std::vector<int> boundaries;    // first 1; one more per column
  std::vector<int> inner_widths;  // one per column
  bool right_text_last = false;   // the last column holds the right-hand text (graphic pages)
  int columns = 0;                // columns including the right-hand one
  int header_lines = 1;           // 1, or 2 with header II; the renderer adds the page-top lines
};

// Each printed column of Def width w adds the boundary previous + min(w, 50) + 2 and has the inner
// width min(w, 50) + 1. A right-hand text width above 0 adds one column: framed RTF ends it at the
// last boundary + right_width with inner width right_width - 1; graphic pages move the last
// boundary 2 to the right, end it at the old last boundary + right_width + 5 with inner width
// right_width + 2 and set right_text_last.
ColumnLayout ComputeColumnLayout(const std::vector<int>& printed_widths, int right_width, LayoutKind kind,
                                 bool has_header2);

// The Def widths (from the field model holding the report's Def) of the columns a report printed.
std::vector<int> PrintedWidths(const ReportResults& results);

// One line per column ("start boundary, inner width", right-aligned numbers), then the column count
// and the header lines; Windows-1250 text with LF line ends, for the batch tool.
std::string LayoutText(const ColumnLayout& layout);

}  // namespace zorw
