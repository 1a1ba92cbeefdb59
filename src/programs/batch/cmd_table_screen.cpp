// The table screen's texts from the command line: the column layout the framed and graphic reports
// get, and the text the grid puts on the system clipboard.
#include <string>

#include "batch/batch.h"
#include "common/messages.h"
#include "reports/column_layout.h"
#include "reports/print_settings.h"
#include "reports/ses_generator.h"
#include "tables/def_file.h"
#include "tables/table.h"
#include "tables/table_screen_text.h"

namespace zorw::batch {
namespace {

// The layout depends on the widths of a finished report, so the report is generated first and its
// results, together with the Def, feed ComputeColumnLayout. The report file is a by-product at a
// fixed path; what the command prints is the layout text.
int RunTableLayout(Context& ctx) {
  ctx.RequireArgs(2);
  const std::string kind = ctx.Value("--kind");
  if (kind != "II" && kind != "III") throw UsageError("--kind must be II or III");
  ReportSettings s;
  s.table_file = ctx.Path(ctx.args[0]);
  s.def_file = ctx.Path(ctx.args[1]);
  s.report_file = "C:\\A_Run\\Sestavy\\SLayout.Ses";
  s.header1 = "Zobrazeni/opis souboru:  " + ctx.Text(ctx.args[0]);
  const std::string right = ctx.Has("--right") ? ctx.Path(ctx.Value("--right")) : "";
  const std::optional<PrintPageSettings> stored = ReadNumRowFile();
  // Two rows fewer than the stored page's NumRow, or than the default one when no settings can be
  // read; a stored 60 gives 58.
  const int rows = (stored ? stored->NumRow : PrintPageSettings{}.NumRow) - 2;
  ReportResults results;
  if (!GenerSes(s, true, rows, "", right, "", &results)) return ctx.Fail("Sestava nebyla vytvorena !");
  const std::optional<DefInfo> def = ReadDefInfo(s.def_file);
  if (!def) return kExitFailed;
  // II selects the framed layout and III the graphic one; the check at the top lets no other value
  // get here.
  const ColumnLayout layout =
      ComputeColumnLayout(PrintedWidths(results, *def), results.right_width,
                          kind == "II" ? LayoutKind::FramedRtf : LayoutKind::Graphic, false);
  ctx.Print(LayoutText(layout));
  return kExitOk;
}

int RunTableCopyText(Context& ctx) {
  ctx.RequireArgs(2);
  const std::string def = ctx.Path(ctx.args[1]);
  // ReadDef fills the shared DefModel(), which the field count check below compares with the
  // table, so it has to succeed first.
  if (!ReadDef(def)) return kExitFailed;
  CdsTable table("Table1");
  table.SetFileName(ctx.Path(ctx.args[0]));
  table.SetReadOnly(true);
  if (!table.Open()) return kExitFailed;
  // A Def with another number of fields does not describe this table, so the command refuses
  // before any text is built.
  if (table.FieldCount() != DefModel().FieldCount) {
    table.Close();
    return ctx.Fail("Tabulka " + ctx.Text(ctx.args[0]) + " neodpovida svemu Def souboru " +
                    ctx.Text(ctx.args[1]) + " !");
  }
  ctx.Print(GridClipboardText(table));
  table.Close();
  return kExitOk;
}

BatchCommand layout_cmd{"table layout",
                        "table layout TABLE DEF [--right FILE] --kind II|III",
                        {{"--right", true}, {"--kind", true}},
                        RunTableLayout};
BatchCommand copy_text_cmd{"table copy-text", "table copy-text TABLE DEF", {}, RunTableCopyText};

}  // namespace
}  // namespace zorw::batch
