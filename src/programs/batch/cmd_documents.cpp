// zorw-batch document commands: one document put into the current period's movement file (with its
// follow-up documents on request), a document shown or deleted, a stored document's listing written,
// and the next document number of a unit.
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/login_gate.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "stock/doc_columns.h"
#include "stock/doc_document.h"
#include "stock/doc_entry.h"
#include "stock/doc_print.h"
#include "tables/def_file.h"

namespace zorw::batch {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> values;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    values.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return values;
}

// The lines of the TSV as Windows-1250 value lists; a usage error for an unreadable file.
std::vector<DocumentEntryLine> ReadTsv(Context& ctx, const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) throw UsageError("cannot read " + path);
  std::vector<DocumentEntryLine> lines;
  int number = 0;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    lines.push_back({number, SplitTabs(ctx.Text(line))});
  }
  return lines;
}

// The login gate, the stock state and `doc` prepared with the identification given in args 0-5:
// kExitOk, or the exit code to return.
int PrepareNamedDocument(Context& ctx, TZorDokl& doc) {
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  if (!doc.Prepare()) return kExitFailed;
  for (int c = 0; c < kDocIdentCells; ++c) doc.header[c] = ctx.Text(ctx.args[c]);
  return kExitOk;
}

// The document rules are the stock's document entry; this command only reads the TSV and reports.
int RunDocumentPut(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string tsv = ctx.Path(ctx.args[0]);
  if (const int code = Authorize(ctx); code != kExitOk) return code;
  LoadStockState(ctx);
  DocumentEntryRequest request;
  request.lines = ReadTsv(ctx, tsv);
  request.follow_ups = ctx.Has("--follow-ups");
  const DocumentEntryResult result = PutDocument(request);
  if (!result.refusal.empty()) return ctx.Fail(result.refusal);
  if (!result.saved) return kExitFailed;
  ctx.Print(result.identification + "\n");
  for (const std::string& number : result.follow_ups) ctx.Print(number + "\n");
  return kExitOk;
}

int RunDocumentDelete(Context& ctx) {
  ctx.RequireArgs(6);
  TZorDokl doc;
  if (const int code = PrepareNamedDocument(ctx, doc); code != kExitOk) return code;
  const std::string target = MovementFileName(ctx.session);
  if (!doc.Hold(target)) return kExitFailed;
  if (!doc.CtiDokl()) return kExitFailed;
  const std::string ident = DocumentIdentificationText(doc);
  Confirmation yes(ctx);
  const bool deleted = doc.DelDokl();
  if (!doc.Release() || !deleted) return kExitFailed;
  ctx.Print(ident + "\n");
  return kExitOk;
}

// The listing the document window writes for "Zobrazeni a tisk dokladu" or "Doklad v ramecku", of a
// stored document of the current period, written to OUT instead of the workstation's report file.
int RunDocumentPrint(Context& ctx) {
  ctx.RequireArgs(7);
  const bool framed = ctx.Has("--framed");
  const bool short_form = ctx.Has("--short");
  if (short_form && !framed) throw UsageError("--short belongs to --framed");
  const std::string out = ctx.Path(ctx.args[6]);
  TZorDokl doc;
  if (const int code = PrepareNamedDocument(ctx, doc); code != kExitOk) return code;
  // Reading would create a missing movement file; a listing changes nothing.
  if (!FileExistsQuiet(MovementFileName(ctx.session))) {
    return ctx.Fail("Doklad s touto identifikaci nebyl nalezen !\rDoklad:  " +
                    DocumentIdentificationText(doc));
  }
  if (!doc.CtiDokl()) return kExitFailed;
  if (!ctx.OutputsAllowed({out}, {MovementFileName(ctx.session)})) return kExitFailed;
  const bool written = framed ? WriteDocFramed(doc, short_form, out) : WriteDocListing(doc, out);
  if (!written) return kExitFailed;
  ctx.Print(DocumentIdentificationText(doc) + "\n");
  return kExitOk;
}

// The document read as the document window reads it, printed in the form `document put` takes: one
// TSV line per item row, the header cells then the item cells.
int RunDocumentShow(Context& ctx) {
  ctx.RequireArgs(6);
  TZorDokl doc;
  if (const int code = PrepareNamedDocument(ctx, doc); code != kExitOk) return code;
  if (!doc.CtiDokl()) return kExitFailed;
  for (int r = 1; r <= kDocItemRows; ++r) {
    bool blank = true;
    for (int c = 1; c < doc.I && blank; ++c) blank = IsBlank(doc.items[r][c]);
    if (blank) continue;
    std::string line;
    for (int c = 0; c < doc.H; ++c) line += doc.header[c] + "\t";
    for (int c = 0; c < doc.I; ++c) line += doc.items[r][c] + (c + 1 < doc.I ? "\t" : "\n");
    ctx.Print(line);
  }
  return kExitOk;
}

int RunDocumentNextNumber(Context& ctx) {
  ctx.RequireArgs(3);
  LoadStockState(ctx);
  TZorDokl doc;
  if (!doc.Prepare()) return kExitFailed;
  doc.header[0] = CurrentPeriod().year;
  doc.header[1] = CurrentPeriod().month;
  for (int c = 0; c < 3; ++c) {
    std::string value = ctx.Text(ctx.args[c]);
    if (!NormValue(value, c + 3, 'C')) throw UsageError("not a unit code: " + ctx.args[c]);
    doc.header[2 + c] = value;
  }
  ctx.Print(doc.CisDokl() + "\n");
  return kExitOk;
}

BatchCommand put_cmd{"document put",
                     "document put TSV [--follow-ups] --user NAME",
                     {{"--follow-ups", false}, kUserOption},
                     RunDocumentPut,
                     MenuGate("DataObraty")};
BatchCommand delete_cmd{"document delete",
                        "document delete YY MM CC AA SS NNNNN --user NAME",
                        {kUserOption},
                        RunDocumentDelete,
                        MenuGate("DataObraty")};
BatchCommand print_cmd{"document print",
                       "document print YY MM CC AA SS NNNNN OUT [--framed [--short]] --user NAME",
                       {{"--framed", false}, {"--short", false}, kUserOption},
                       RunDocumentPrint,
                       MenuGate("DataObraty")};
BatchCommand show_cmd{"document show",
                      "document show YY MM CC AA SS NNNNN --user NAME",
                      {kUserOption},
                      RunDocumentShow,
                      MenuGate("DataObraty")};
BatchCommand next_cmd{
    "document next-number", "document next-number CC AA SS", {}, RunDocumentNextNumber, kNoGate};

}  // namespace
}  // namespace zorw::batch
