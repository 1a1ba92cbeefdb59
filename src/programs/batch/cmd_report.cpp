// The report command of zorw-batch: the text report generator over any table, with the settings
// the table screen would give it.
#include <string>
#include <vector>

#include "batch/batch.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/period_state.h"
#include "reports/print_settings.h"
#include "reports/ses_generator.h"

namespace zorw::batch {
namespace {

// Marks the levels of a list option with one of the three flags.
void MarkLevels(Context& ctx, const char* option, std::string CdsScrTTab0::*flag, ReportSettings& s) {
  if (!ctx.Has(option)) return;
  for (int level : ctx.List(ctx.Value(option))) {
    // The level is used directly as an index into s.levels, so a number above kMaxLevels must be
    // refused before the assignment below.
    if (level > kMaxLevels) throw UsageError(std::string(option) + ": levels are 1 to 200");
    // The member pointer picks the column to mark, so one loop serves --sum, --page and --blank:
    // with "1,2" and Sum, the Sum flags of levels 1 and 2 become "A" and the other flags keep
    // their values.
    s.levels[level].*flag = "A";
  }
}

// The current period for "#OBD": the workstation's period file when there is one, else the month
// of today (nothing is written).
std::string PeriodForPlaceholders() {
  // LoadPeriod is called only when the file exists; otherwise the date below supplies the period.
  if (FileExistsQuiet(PeriodFilePath())) {
    LoadPeriod();
    return CurrentPeriod().period;
  }
  const std::string today = TodayText();  // DD.MM.YYYY
  // Year before month, two digits each: "05.03.2024" gives "24" from offset 8 and "03" from offset
  // 3, so the result is "24 03".
  return today.substr(8, 2) + " " + today.substr(3, 2);
}

int RunReport(Context& ctx) {
  ctx.RequireArgs(3);
  ReportRequest request;
  // A reference into the request, so everything set through s reaches GenerateReport with it.
  ReportSettings& s = request.settings;
  s.table_file = ctx.Path(ctx.args[0]);
  s.def_file = ctx.Path(ctx.args[1]);
  s.report_file = ctx.Path(ctx.args[2]);
  // The default heading shows the table argument as typed on the command line, not the path
  // resolved from it.
  s.header1 = ctx.Has("--header1") ? ctx.Text(ctx.Value("--header1"))
                                   : "Zobrazeni/opis souboru:  " + ctx.Text(ctx.args[0]);
  s.header2 = ctx.Text(ctx.Value("--header2"));
  s.date_time = ctx.Has("--date-time");
  s.all_columns = ctx.Has("--all-columns");
  s.total_line = !ctx.Has("--no-total");
  MarkLevels(ctx, "--sum", &CdsScrTTab0::Sum, s);
  MarkLevels(ctx, "--page", &CdsScrTTab0::Str, s);
  MarkLevels(ctx, "--blank", &CdsScrTTab0::Rad, s);
  // Computed from the flags, so it has to follow all three MarkLevels calls.
  s.deepest_level = DeepestLevel(s.levels);
  if (ctx.Has("--columns")) s.reduction = ctx.List(ctx.Value("--columns"));
  if (ctx.Has("--filter")) {
    const std::string filter = ctx.Value("--filter");
    // Only the first colon separates column from text, so the text may hold further colons:
    // "3:10:30" filters column 3 by "10:30". A filter without a colon is a usage error.
    const size_t colon = filter.find(':');
    if (colon == std::string::npos) throw UsageError("--filter needs COLUMN:TEXT");
    s.filter_column = static_cast<int>(ctx.Number(filter.substr(0, colon), 0, 201, "--filter column"));
    s.filter_text = ctx.Text(filter.substr(colon + 1));
  }
  // A --rows value is taken as the lines per page unchanged. Without it the stored page setting,
  // or the default one when none is stored, is reduced by 4, so a NumRow of 60 gives 56 lines.
  if (ctx.Has("--rows")) {
    request.lines_per_page = static_cast<int>(ctx.Number(ctx.Value("--rows"), 1, kMaxRowsPerPage, "--rows"));
  } else {
    const std::optional<PrintPageSettings> stored = ReadNumRowFile();
    request.lines_per_page = (stored ? stored->NumRow : PrintPageSettings{}.NumRow) - 4;
  }
  request.top_file = ctx.Has("--top") ? ctx.Path(ctx.Value("--top")) : "";
  request.right_file = ctx.Has("--right") ? ctx.Path(ctx.Value("--right")) : "";
  request.bottom_file = ctx.Has("--bottom") ? ctx.Path(ctx.Value("--bottom")) : "";
  // The period is looked up only when a top or bottom text is given; a right-hand file alone does
  // not cause it.
  if (!request.top_file.empty() || !request.bottom_file.empty()) s.period = PeriodForPlaceholders();
  request.paging = !ctx.Has("--no-paging");
  // The guard runs before GenerateReport writes anything. Options that were not given take part as
  // empty paths.
  if (!ctx.OutputsAllowed({s.report_file}, {s.table_file, s.def_file, request.top_file, request.right_file,
                                            request.bottom_file})) {
    return kExitFailed;
  }

  if (!GenerateReport(request)) return ctx.Fail("Sestava nebyla vytvorena !");
  return kExitOk;
}

BatchCommand reg{"report",
                 "report TABLE DEF OUT [--header1 T] [--header2 T] [--date-time] [--rows N] [--no-paging] "
                 "[--all-columns] [--sum 1,2] [--page 1] [--blank 3] [--columns 3,1] [--filter COL:TEXT] "
                 "[--no-total] [--top FILE] [--right FILE] [--bottom FILE]",
                 {{"--header1", true},
                  {"--header2", true},
                  {"--date-time", false},
                  {"--rows", true},
                  {"--no-paging", false},
                  {"--all-columns", false},
                  {"--sum", true},
                  {"--page", true},
                  {"--blank", true},
                  {"--columns", true},
                  {"--filter", true},
                  {"--no-total", false},
                  {"--top", true},
                  {"--right", true},
                  {"--bottom", true}},
                 RunReport,
                 kNoGate};

}  // namespace
}  // namespace zorw::batch
