// zorw-batch document commands: one document put into the current period's movement file (with its
// follow-up documents on request), a document deleted, and the next document number of a unit.
#include <map>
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
#include "stock/doc_code_lists.h"
#include "stock/doc_document.h"
#include "tables/def_file.h"

namespace zorw::batch {
namespace {

// A line without a tab gives one value, and neighbouring or trailing tabs give empty ones, so the
// count is always the number of tabs plus one: "a\t\tb" yields "a", "" and "b". RunDocumentPut
// relies on this when it compares the count with H + I.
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

// The field is the 1-based number in the loaded Def, so callers add 1 to a 0-based header cell and
// H + 1 to an item cell. DefModel() must still hold the document's definition when this runs.
std::string Refused(int line, int field, const std::string& text) {
  return "Radek " + std::to_string(line) + ", pole " + DefModel().FieldName(field) + ":  " + text;
}

std::string IdentificationText(const TZorDokl& doc) {
  std::string text;
  for (int c = 0; c < 6; ++c) text += (c > 0 ? " " : "") + doc.header[c];
  return text;
}

// The lines of the TSV as Windows-1250 value lists; a usage error for an unreadable file.
std::vector<std::pair<int, std::vector<std::string>>> ReadTsv(Context& ctx, const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) throw UsageError("cannot read " + path);
  std::vector<std::pair<int, std::vector<std::string>>> lines;
  int number = 0;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so the number in a message matches the line in the
    // user's file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    lines.emplace_back(number, SplitTabs(ctx.Text(line)));
  }
  return lines;
}

// The shape of the TSV and the equality of its headers are checked before the movement file is
// held. Numbering, cell checks and the save follow under the hold, so the number and the stock
// check rest on data that no other writer changes meanwhile.
int RunDocumentPut(Context& ctx) {
  ctx.RequireArgs(1);
  const std::string tsv = ctx.Path(ctx.args[0]);
  if (const int code = Authorize(ctx, Gate::Rights, {"Sprav", "HObr"}); code != kExitOk) return code;
  LoadStockState(ctx);
  const auto lines = ReadTsv(ctx, tsv);
  if (lines.empty()) return ctx.Fail("Doklad neobsahuje zadnou polozku !");

  TZorDokl doc;
  if (!doc.Prepare()) return kExitFailed;
  const int H = doc.H, I = doc.I;
  for (const auto& [number, values] : lines) {
    // The first pass also covers the front line itself, so its header cells can be indexed below
    // for every later line.
    if (static_cast<int>(values.size()) != H + I) {
      return ctx.Fail("Radek " + std::to_string(number) + ": ocekavano " + std::to_string(H + I) +
                      " udaju, nalezeno " + std::to_string(values.size()) + " !");
    }
    for (int c = 0; c < H; ++c) {
      // The raw texts are compared, before defaults and checks. A header cell left blank on one
      // line must therefore be blank on each of them.
      if (values[c] != lines.front().second[c]) {
        return ctx.Fail(Refused(number, c + 1, "hlavicka se lisi od prvniho radku !"));
      }
    }
  }

  // Everything from the numbering to the last save runs under the movement file's writer lock.
  const std::string target = MovementFileName(CurrentPeriod().period);
  if (!doc.Hold(target)) return kExitFailed;
  if (!PrepareDocumentCodeLists() || !doc.Prepare()) return kExitFailed;
  doc.ReadRules();

  const std::vector<std::string>& first = lines.front().second;
  const int first_line = lines.front().first;
  for (int c = 0; c < H; ++c) doc.header[c] = first[c];
  if (IsBlank(doc.header[0])) doc.header[0] = CurrentPeriod().year;
  if (IsBlank(doc.header[1])) doc.header[1] = CurrentPeriod().month;
  if (IsBlank(doc.header[11])) doc.header[11] = TodayText();
  if (IsBlank(doc.header[12])) doc.header[12] = "00000";
  // Taken before the checks, because a blank number is a request for the next free one. Cell 5 is
  // then skipped in the check loop and filled by CisDokl, once the unit and period cells have
  // passed.
  const bool numbered = !IsBlank(doc.header[5]);
  for (int c = 0; c < H; ++c) {
    if (c == 5 && !numbered) continue;
    // Copied before the check so that a refusal shows the text as it stood, whatever the check
    // does to the cell.
    const std::string typed = doc.header[c];
    if (!doc.CheckHeaderCell(c)) return ctx.Fail(Refused(first_line, c + 1, "Chybne zadany udaj:  " + typed));
  }
  if (doc.header[0] != CurrentPeriod().year || doc.header[1] != CurrentPeriod().month) {
    return ctx.Fail(
        Refused(first_line, 1, "doklad nepatri do aktualniho obdobi " + CurrentPeriod().period + " !"));
  }
  if (!numbered) {
    doc.header[5] = doc.CisDokl();
  } else if (TextToInt(doc.header[5]) == 0) {
    return ctx.Fail(Refused(first_line, 6, "Nebylo zadane cislo dokladu !"));
  }

  // Items: each line goes to the row its row number names.
  std::map<int, int> line_of_row;
  // Lines may come in any row order and with gaps. The map then walks them by ascending row: lines
  // naming rows 3 and 1 are checked as 1, then 3, each still reported under its own line number.
  for (const auto& [number, values] : lines) {
    const int64_t row = TextToInt(values[H]);
    if (row < 1 || row > kDocItemRows || !IsDigitText(Trim(values[H]))) {
      return ctx.Fail(Refused(number, H + 1, "Chybne zadany udaj:  " + values[H]));
    }
    if (line_of_row.count(static_cast<int>(row)) > 0) {
      return ctx.Fail(Refused(number, H + 1, "radek dokladu je zadan dvakrat:  " + values[H]));
    }
    line_of_row[static_cast<int>(row)] = number;
    std::vector<std::string>& cells = doc.items[row];
    // Rewritten from the parsed number, so spaces or leading zeros in the TSV do not reach the
    // document.
    cells[0] = IntTextZ(row, 4);
    for (int c = 1; c < I; ++c) {
      // A blank value leaves the cell as the prepared document has it.
      if (!IsBlank(values[H + c])) cells[c] = values[H + c];
    }
  }
  if (doc.IsIssue()) doc.CenikSklAtSave();
  for (const auto& [row, number] : line_of_row) {
    for (int c = 1; c < I; ++c) {
      // The cells go left to right, so the amount computed after cell 10 is in place when cell 11
      // gets its own check. Control2 leaves the text of a refusal in code_line.
      if (!doc.Control2(row, c)) return ctx.Fail(Refused(number, H + c + 1, doc.code_line));
      // A blank amount is computed as the window's Enter in the quantity column does.
      if (c == 10 && IsBlank(doc.items[row][11]) && !IsBlank(doc.items[row][10])) doc.EnterAmount(row);
    }
  }
  // Checked once all rows are complete. The reported field H + 11 is item cell 10, the quantity.
  if (const int row = doc.OverdrawnRow(); row > 0) {
    return ctx.Fail(
        Refused(line_of_row[row], H + 11,
                TrimRight(doc.items[row][10]) +
                    " - Udaj nebyl v ciselniku nalezen nebo chybna syntaxe nebo prekroceno mnozstvi !"));
  }

  // The cells were filled directly from the TSV, so both flags are set by hand before either save.
  doc.loaded = true;
  doc.changed = true;
  bool saved = false;
  if (ctx.Has("--follow-ups")) {
    // --follow-ups answers the follow-up question; the overwrite questions (the source here, a
    // follow-up number taken in the own unit later) are answered by --answer.
    if (!numbered || doc.TNulDokl()) {
      doc.remembered = doc.Identification();
    } else {
      doc.remembered.clear();
      CdsTable& table = doc.Held().Table();
      bool exists = false;
      for (table.First(); !table.Eof() && !exists; table.Next())
        exists = RowHeaderEquals(table, doc.header, 6);
      if (exists && !AskYesNo("Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?",
                              "Doklad:  " + IdentificationText(doc))) {
        return kExitFailed;
      }
      doc.remembered = doc.Identification();
    }
    doc.follow_ups_chosen = true;
    saved = doc.UlozDoklNav(target);
  } else {
    saved = doc.UlozDokl(target);
  }
  // Release stands first in the condition so that it also runs after a failed save. The
  // identification is printed only when both succeeded, which is how the caller learns an assigned
  // number.
  if (!doc.Release() || !saved) return kExitFailed;
  ctx.Print(IdentificationText(doc) + "\n");
  for (const std::string& number : doc.follow_ups) ctx.Print(number + "\n");
  return kExitOk;
}

int RunDocumentDelete(Context& ctx) {
  ctx.RequireArgs(6);
  if (const int code = Authorize(ctx, Gate::Rights, {"Sprav", "HObr"}); code != kExitOk) return code;
  LoadStockState(ctx);
  TZorDokl doc;
  if (!doc.Prepare()) return kExitFailed;
  for (int c = 0; c < 6; ++c) doc.header[c] = ctx.Text(ctx.args[c]);
  const std::string target = MovementFileName(CurrentPeriod().period);
  // Held before the document is read, so that what CtiDokl finds is still what DelDokl removes.
  if (!doc.Hold(target)) return kExitFailed;
  if (!doc.CtiDokl()) return kExitFailed;
  // Taken before the deletion, so the printed text does not depend on what DelDokl leaves in the
  // header.
  const std::string ident = IdentificationText(doc);
  Confirmation yes(ctx);
  const bool deleted = doc.DelDokl();
  if (!doc.Release() || !deleted) return kExitFailed;
  ctx.Print(ident + "\n");
  return kExitOk;
}

// Nothing is held or saved here, so the printed number is not reserved: a document put by someone
// else in the meantime can take it.
int RunDocumentNextNumber(Context& ctx) {
  ctx.RequireArgs(3);
  LoadStockState(ctx);
  TZorDokl doc;
  if (!doc.Prepare()) return kExitFailed;
  doc.header[0] = CurrentPeriod().year;
  doc.header[1] = CurrentPeriod().month;
  for (int c = 0; c < 3; ++c) {
    std::string value = ctx.Text(ctx.args[c]);
    // The three arguments are Def fields 3 to 5 and go to header cells 2 to 4. With the year and
    // month set above, CisDokl has the same five leading cells as in RunDocumentPut.
    if (!NormValue(value, c + 3, 'C')) throw UsageError("not a unit code: " + ctx.args[c]);
    doc.header[2 + c] = value;
  }
  ctx.Print(doc.CisDokl() + "\n");
  return kExitOk;
}

BatchCommand put_cmd{"document put",
                     "document put TSV [--follow-ups] --user NAME",
                     {{"--follow-ups", false}, kUserOption},
                     RunDocumentPut};
BatchCommand delete_cmd{
    "document delete", "document delete YY MM CC AA SS NNNNN --user NAME", {kUserOption}, RunDocumentDelete};
BatchCommand next_cmd{"document next-number", "document next-number CC AA SS", {}, RunDocumentNextNumber};

}  // namespace
}  // namespace zorw::batch
