// The text report generator `GenerSes`: writes any table as a paged fixed-pitch report file (Ses
// file: Windows-1250, CR LF, a line holding only a form feed between pages) and returns the side
// results that the table screen and the page renderers read afterwards.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/font_records.h"

namespace zorw {

inline constexpr const char* kReportWorkDef = "C:\\A_Run\\Work\\CdsScrW_.Def";
inline constexpr const char* kReportWorkText = "C:\\A_Run\\Work\\CdsScrW1_.Txt";
inline constexpr const char* kReportReducedDef = "C:\\A_Run\\Work\\CdsScrRed.Def";
inline constexpr const char* kTotalLabel = "Celkem";
inline constexpr int kMaxLevels = 200;

// One level of the level table: each flag is "A" for yes, anything else for no.
struct CdsScrTTab0 {
  std::string Sum;  // subtotal at a change of the level's key
  std::string Str;  // new page at a change
  std::string Rad;  // empty line at a change
};

// The report settings the table screen (or the batch tool) fills before calling the generator.
struct ReportSettings {
  std::string table_file;   // the table (.Cds)
  std::string def_file;     // its Def
  std::string report_file;  // the Ses file written ("C:\A_Run\Sestavy\S" + base + ".Ses")
  std::string header1;
  std::string header2;                               // may be empty
  bool date_time = false;                            // "Cas": date and time after header I
  bool all_columns = false;                          // "Vsechny sloupce"; false: "Pouze neprazdne sloupce"
  std::array<CdsScrTTab0, kMaxLevels + 1> levels{};  // [1..200]
  int deepest_level = 0;                             // highest level with any flag (recomputed when reduced)
  std::vector<int> reduction;                        // chosen columns in order; empty: none
  int filter_column = 0;                             // 0: no totals filter
  std::string filter_text;
  bool total_line = true;
  std::string period;  // current accounting period, stored form "YY MM", for "#OBD"
  // Called with the record position in percent during each pass (the screen's gauge); may be empty.
  std::function<void(int percent)> progress;
};

// Results besides the file (line vectors are in line order: line i of a file is element i - 1).
struct ReportResults {
  int top_count = 0;
  int bottom_count = 0;
  std::vector<std::string> top_lines, bottom_lines;
  std::vector<RamFont0> top_ram, bottom_ram;
  std::vector<ImaFont0> top_ima, bottom_ima;
  int right_width = 0;
  std::vector<bool> printed;  // one per table column, 1-based ([0] unused)
  int report_width = 0;       // length of the column-heading line
  int pages = 0;              // pages started
};

// The highest level 1..200 with any flag "A"; 0 when none.
int DeepestLevel(const std::array<CdsScrTTab0, kMaxLevels + 1>& levels);

// Generates the report file `settings.report_file`. `XSt` switches paging on, `XNumRow` is the lines
// per page, `JmSP`, `JmSR`, `JmSZ` name the page-top, right-hand and page-bottom text files (empty:
// none). The settings are the whole request: the generator reads its Def into a model of its own and
// runs any reduction in an engine block of its own, so the shared field model, the shared parameter
// block and the code-list request are left as they were. False when the report was not written (the message
// has been shown; the previous report file stays).
bool GenerSes(const ReportSettings& settings, bool XSt, int XNumRow, const std::string& JmSP,
              const std::string& JmSR, const std::string& JmSZ, ReportResults* results);

// A report as one request: the settings and GenerSes's page parameters.
struct ReportRequest {
  ReportSettings settings;
  bool paging = true;       // XSt
  int lines_per_page = 60;  // XNumRow
  std::string top_file;     // JmSP; empty: none
  std::string right_file;   // JmSR
  std::string bottom_file;  // JmSZ
};
// GenerSes by request: the side results, or nullopt when the report was not written (the message has
// been shown). Leaves every shared block as GenerSes does.
std::optional<ReportResults> GenerateReport(const ReportRequest& request);

}  // namespace zorw
