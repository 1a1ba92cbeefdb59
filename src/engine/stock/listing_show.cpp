/*
 * Fills a ReportSettings from a TableShow and passes it to GenerSes, whose result becomes the
 * return value. A missing input file or an empty table ends the work before any settings are
 * built.
 */
#include "stock/listing_show.h"

#include "common/messages.h"
#include "config/period_state.h"
#include "reports/print_settings.h"
#include "reports/ses_generator.h"
#include "tables/table.h"

namespace zorw {

namespace {

// Sestava I writes nothing for an empty table.
bool HasRecords(const std::string& path) {
  CdsTable table("CdsScr");
  table.SetFileName(path);
  table.SetReadOnly(true);
  if (!table.Open()) return false;
  const bool any = !table.IsEmpty();
  table.Close();
  return any;
}

// The member pointer picks the flag to set; columns outside 1 to kMaxLevels are skipped silently.
void Mark(const std::vector<int>& columns, std::string CdsScrTTab0::*flag, ReportSettings& s) {
  for (int column : columns) {
    if (column >= 1 && column <= kMaxLevels) s.levels[column].*flag = "A";
  }
}

}  // namespace

bool WriteListingReport(const TableShow& show, const std::string& report_file) {
  if (!FileFound(show.table_file) || !FileFound(show.def_file)) return false;
  if (!HasRecords(show.table_file)) return false;
  ReportSettings s;
  s.table_file = show.table_file;
  s.def_file = show.def_file;
  s.report_file = report_file;
  // header1 starts as kListingHeader, so this fallback applies only when a caller has emptied it.
  s.header1 = show.header1.empty() ? "Zobrazeni/opis souboru:  " + show.table_file : show.header1;
  s.header2 = show.header2;
  // Must precede the Mark calls, which write only "A"; DeepestLevel then reads the finished flags.
  for (int level = 1; level <= kMaxLevels; ++level) s.levels[level] = {"N", "N", "N"};
  Mark(show.sum_columns, &CdsScrTTab0::Sum, s);
  Mark(show.page_columns, &CdsScrTTab0::Str, s);
  Mark(show.blank_columns, &CdsScrTTab0::Rad, s);
  s.deepest_level = DeepestLevel(s.levels);
  s.filter_column = show.filter_column;
  s.filter_text = show.filter_text;
  s.period = CurrentPeriod().period;
  const std::optional<PrintPageSettings> stored = ReadNumRowFile();
  // Without stored settings the default NumRow counts; a stored 60 gives 56.
  const int rows = (stored ? stored->NumRow : PrintPageSettings{}.NumRow) - 4;
  return GenerSes(s, true, rows, show.top_text, show.right_text, show.bottom_text, nullptr);
}

}  // namespace zorw
