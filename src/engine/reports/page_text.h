// The three optional text files of a report: page-top lines (`JmSP`) and page-bottom lines (`JmSZ`)
// with their font fields and placeholders, and the right-hand texts (`JmSR`).
#pragma once

#include <string>
#include <vector>

#include "common/text_lines.h"
#include "reports/font_records.h"

namespace zorw {

struct PageTextLine {
  std::string text;
  RamFont0 font;  // the same values serve as the line's ImaFont0
};

// One line of a page-top or page-bottom file: text|AlLeft|Name|Size|Color|Style. Each of AlLeft,
// Name, Size and Color is taken only when a "|" closes it; what is left after the last "|" taken is
// searched for "BOLD" and "ITALIC". "#DAT", "#CAS" and "#OBD" (first occurrence each, any case) are
// replaced by today, the time and "20" + `period` (its stored form "YY MM"); an empty text becomes
// one space.
PageTextLine ParsePageTextLine(const std::string& line, const std::string& period);

// Most lines taken from one text file: the line counter of a page is 8-bit, so more can never fit.
inline constexpr int kMaxPageTextLines = 255;

// Loads a page-top or page-bottom file. An empty name: not used. A named file that is missing gets
// the file-not-found warning and is not used. Lines beyond kMaxPageTextLines are left out.
std::vector<PageTextLine> LoadPageTextFile(const std::string& name, const std::string& period);

// Loads the right-hand file: each line prefixed with two spaces; same rules for missing files.
std::vector<std::string> LoadRightHandFile(const std::string& name);
// The longer of the first two lines when there are at least two, else 0.
int RightHandWidth(const std::vector<std::string>& lines);

}  // namespace zorw
