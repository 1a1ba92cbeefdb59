// What a stock listing hands to the table screen (the table, its Def, the headers, the edit
// permission, the Sum/Str/Rad presets, the totals filter and the page texts) and the text report
// that the screen's "  Sestava I" writes from it. Columns are counted from 1.
#pragma once

#include <string>
#include <vector>

namespace zorw {

inline constexpr const char* kZorWorkCds = "C:\\A_Run\\Work\\ZorWork.Cds";
inline constexpr const char* kZorWork1Cds = "C:\\A_Run\\Work\\ZorWork1.Cds";
inline constexpr const char* kZorWork2Cds = "C:\\A_Run\\Work\\ZorWork2.Cds";
inline constexpr const char* kZorWork3Cds = "C:\\A_Run\\Work\\ZorWork3.Cds";
inline constexpr const char* kZorWork1Def = "C:\\A_Run\\Work\\ZorWork1.Def";
// Header I of every stock listing and the program key of the table browser.
inline constexpr const char* kListingHeader = "ZorW";

struct TableShow {
  std::string table_file;
  std::string def_file;
  std::string header1 = kListingHeader;
  std::string header2;                                        // the title
  bool editable = false;                                      // edit permission "A"
  std::vector<int> sum_columns, page_columns, blank_columns;  // presets "A"; every other column "N"
  int filter_column = 0;                                      // totals filter; 0: none
  std::string filter_text;
  std::string top_text, right_text, bottom_text;  // page-top, right-hand, page-bottom text files
};

// Writes the text report of `show` to `report_file` as the table screen's "  Sestava I" does:
// paging on, the workstation's rows per page minus 4, non-empty columns only, the total line, no
// time in the header, "#OBD" from the current period. False when no report was written (an empty
// table gives none; other failures have their message shown).
bool WriteListingReport(const TableShow& show, const std::string& report_file);

}  // namespace zorw
