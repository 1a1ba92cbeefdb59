// The code-list commands of zorw-batch: looking a code up (TestEx), sorting a list in place as the
// code-list editor does (SortCisProc; needs the editing rights of the menu "Ciselniky") and the
// editor's print ("Tisk").
#include <optional>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "common/copies.h"
#include "common/messages.h"
#include "platform/file_system.h"
#include "reports/print_settings.h"
#include "stock/code_list.h"
#include "stock/code_list_print.h"
#include "tables/def_file.h"
#include "tables/tsv_table.h"

namespace zorw::batch {
namespace {

// Sets the request's list and its key fields: the Def's key list, or field 1 when it marks none.
// False after the Def reader's message.
bool PrepareRequest(Context& ctx, CodeListRequest& request) {
  request = CodeListRequest{};
  request.CisFile = ctx.Path(ctx.args[0]);
  request.CisDef = ctx.Path(ctx.args[1]);
  if (!ReadDef(request.CisDef)) return false;
  const DefInfo& def = DefModel();
  request.CisKeyCount = std::max(1, def.KeyCount());
  for (int k = 1; k <= def.KeyCount(); ++k) request.CisKeys[k] = def.KeyList[k];
  return true;
}

int RunFind(Context& ctx) {
  ctx.RequireArgs(2);
  if (!ctx.Has("--key")) throw UsageError("--key is required");
  const std::string given = ctx.Text(ctx.Value("--key"));
  std::vector<std::string> values;
  for (size_t start = 0;;) {
    const size_t comma = given.find(',', start);
    values.push_back(given.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  CodeListRequest& request = CisRequest();
  if (!PrepareRequest(ctx, request)) return kExitFailed;
  if (static_cast<int>(values.size()) > request.CisKeyCount) {
    throw UsageError("--key has more values than the Def has key fields");
  }
  if (!FileFound(request.CisFile)) return kExitFailed;
  request.CisKeyCount = static_cast<int>(values.size());
  for (size_t k = 0; k < values.size(); ++k) request.CisValues[request.CisKeys[k + 1]] = values[k];
  TestEx();
  if (request.CisFound != "A") return kExitFailed;
  std::string line;
  int last = kCisMaxFields;
  while (last > 1 && request.CisValues[last].empty()) --last;
  for (int n = 1; n <= last; ++n) line += (n > 1 ? "\t" : "") + EscapeTsvValue(request.CisValues[n]);
  ctx.Print(line + "\n");
  return kExitOk;
}

int RunSortList(Context& ctx) {
  ctx.RequireArgs(2);
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  CodeListRequest& request = CisRequest();
  if (!PrepareRequest(ctx, request)) return kExitFailed;
  if (!FileFound(request.CisFile)) return kExitFailed;
  return SortCisProc() ? kExitOk : kExitFailed;
}

int RunPrintList(Context& ctx) {
  ctx.RequireArgs(3);
  const std::string list = ctx.Path(ctx.args[0]);
  const std::string def = ctx.Path(ctx.args[1]);
  const std::string out = ctx.Path(ctx.args[2]);
  if (!FileFound(list) || !FileFound(def)) return kExitFailed;
  if (!ctx.OutputsAllowed({out}, {list, def})) return kExitFailed;
  int rows = PrintPageSettings{}.NumRow;
  if (ctx.Has("--rows")) {
    rows = static_cast<int>(ctx.Number(ctx.Value("--rows"), 1, kMaxRowsPerPage, "--rows"));
  } else if (const std::optional<PrintPageSettings> stored = ReadNumRowFile()) {
    rows = stored->NumRow;
  }
  const std::string report = WriteCodeListReport(list, rows);
  if (report.empty()) return kExitFailed;
  if (CopyOneFile(report, out, true) != kCopyOk) return ctx.Fail("Sestavu nelze ulozit: " + out);
  return kExitOk;
}

BatchCommand reg_find{
    "codelist find", "codelist find LIST DEF --key VALUE[,VALUE]", {{"--key", true}}, RunFind};
// Sorting edits a code list: the editing rights of the menu "Ciselniky" (the same for every list).
BatchCommand reg_sort{
    "codelist sort", "codelist sort LIST DEF --user NAME", {kUserOption}, RunSortList, MenuGate("ACinn")};
BatchCommand reg_print{
    "codelist print", "codelist print LIST DEF OUT [--rows N]", {{"--rows", true}}, RunPrintList};

}  // namespace
}  // namespace zorw::batch
