#include "stock/doc_entry.h"

#include <map>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "stock/doc_code_lists.h"
#include "stock/doc_columns.h"

namespace zorw {

namespace {

constexpr const char* kNotInCodeList =
    " - Udaj nebyl v ciselniku nalezen nebo chybna syntaxe nebo prekroceno mnozstvi !";

DocumentEntryResult Refuse(const TZorDokl& doc, int line, int field, const std::string& text) {
  DocumentEntryResult result;
  result.refusal = DocumentRefusal{line, field, text}.Text(doc.Def());
  return result;
}

// Saves the checked document into `target` (held): with follow-ups, the source document's earlier
// rows are replaced after the overwrite question when its number was given and it exists already.
bool SaveEntered(TZorDokl& doc, const std::string& target, bool follow_ups, bool numbered) {
  doc.loaded = true;
  doc.changed = true;
  if (!follow_ups) return doc.UlozDokl(target);
  // The follow-up question is answered by the request; the overwrite questions (the source here, a
  // follow-up number taken in the own unit later) go through the message port.
  if (!numbered || doc.TNulDokl()) {
    doc.remembered = doc.Identification();
  } else {
    doc.remembered.clear();
    CdsTable rows("ZorO");
    const std::vector<std::string> lead(doc.header.begin(), doc.header.begin() + kDocIdentCells);
    if (!doc.Held().Rows(lead, rows)) return false;
    if (!rows.IsEmpty() && !AskYesNo("Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?",
                                     "Doklad:  " + DocumentIdentificationText(doc))) {
      return false;
    }
    doc.remembered = doc.Identification();
  }
  doc.follow_ups_chosen = true;
  return doc.UlozDoklNav(target);
}

// Takes the writer lock of the current period's movement file into `doc` (its path into `target`). A
// closing holds that lock until it has stored the next period, so the period is read again under the
// lock: when a closing moved it on meanwhile, the new period's file is taken instead and the
// document's period is checked against the new one. False after a message.
bool HoldCurrentMovementFile(TZorDokl& doc, std::string& target) {
  for (;;) {
    target = MovementFileName(CurrentPeriod().period);
    if (!doc.Hold(target)) return false;
    const std::optional<std::string> stored = StoredPeriodNow();
    if (!stored || *stored == CurrentPeriod().period) return true;
    doc.Release();
    CurrentPeriod().Set(*stored);
  }
}

}  // namespace

std::string DocumentIdentificationText(const TZorDokl& doc) {
  std::string text;
  for (int c = 0; c < kDocIdentCells; ++c) text += (c > 0 ? " " : "") + doc.header[c];
  return text;
}

std::string DocumentRefusal::Text(const DefInfo& def) const {
  if (line <= 0) return text;
  if (field <= 0) return "Radek " + std::to_string(line) + ": " + text;
  return "Radek " + std::to_string(line) + ", pole " + def.FieldName(field) + ":  " + text;
}

void ApplyHeaderDefaults(TZorDokl& doc) {
  const PeriodState& period = CurrentPeriod();
  if (IsBlank(doc.header[kDocYear])) doc.header[kDocYear] = period.year;
  if (IsBlank(doc.header[kDocMonth])) doc.header[kDocMonth] = period.month;
  if (IsBlank(doc.header[kDocDate])) doc.header[kDocDate] = TodayText();
  if (IsBlank(doc.header[kDocFollowUp])) doc.header[kDocFollowUp] = "00000";
}

std::optional<DocumentRefusal> CheckHeader(TZorDokl& doc, bool numbered) {
  for (int c = 0; c < doc.H; ++c) {
    if (c == kDocNumber && !numbered) continue;
    const std::string typed = doc.header[c];
    if (!doc.CheckHeaderCell(c)) return DocumentRefusal{0, c + 1, "Chybne zadany udaj:  " + typed};
  }
  const PeriodState& period = CurrentPeriod();
  if (doc.header[kDocYear] != period.year || doc.header[kDocMonth] != period.month) {
    return DocumentRefusal{0, kDocYear + 1, "doklad nepatri do aktualniho obdobi " + period.period + " !"};
  }
  return std::nullopt;
}

int ItemRowNumber(const std::string& cell) {
  const int64_t row = TextToInt(cell);
  if (row < 1 || row > kDocItemRows || !IsDigitText(Trim(cell))) return 0;
  return static_cast<int>(row);
}

void PlaceItem(TZorDokl& doc, int row, const std::vector<std::string>& item_values) {
  std::vector<std::string>& cells = doc.items[row];
  cells[kItemRow] = IntTextZ(row, 4);
  for (int c = 1; c < doc.I && c < static_cast<int>(item_values.size()); ++c) {
    if (!IsBlank(item_values[c])) cells[c] = item_values[c];
  }
}

void CompleteAmount(TZorDokl& doc, int row) {
  const std::vector<std::string>& cells = doc.items[row];
  if (IsBlank(cells[kItemAmount]) && !IsBlank(cells[kItemQuantity])) doc.EnterAmount(row);
}

void PrepareIssueStock(TZorDokl& doc) {
  if (doc.IsIssue()) doc.CenikSklAtSave();
}

int OverdrawnItemRow(const TZorDokl& doc) {
  return doc.OverdrawnRow();
}

DocumentEntryResult PutDocument(const DocumentEntryRequest& request) {
  if (request.lines.empty()) return DocumentEntryResult{false, "Doklad neobsahuje zadnou polozku !", {}, {}};
  TZorDokl doc;
  if (!doc.Prepare()) return {};
  const int H = doc.H, I = doc.I;
  const std::vector<std::string>& first = request.lines.front().values;
  const int first_line = request.lines.front().line;
  for (const DocumentEntryLine& line : request.lines) {
    if (static_cast<int>(line.values.size()) != H + I) {
      return Refuse(doc, line.line, 0,
                    "ocekavano " + std::to_string(H + I) + " udaju, nalezeno " +
                        std::to_string(line.values.size()) + " !");
    }
    for (int c = 0; c < H; ++c) {
      if (line.values[c] != first[c])
        return Refuse(doc, line.line, c + 1, "hlavicka se lisi od prvniho radku !");
    }
  }

  // Everything from the numbering to the last save runs under the movement file's writer lock.
  std::string target;
  if (!HoldCurrentMovementFile(doc, target)) return {};
  if (!PrepareDocumentCodeLists() || !doc.Prepare()) return {};
  doc.ReadRules();
  // Every check of this entry sees the code lists as they were just copied.
  doc.KeepCodeListsOpen(true);

  for (int c = 0; c < H; ++c) doc.header[c] = first[c];
  ApplyHeaderDefaults(doc);
  const bool numbered = !IsBlank(doc.header[kDocNumber]);
  if (const auto refusal = CheckHeader(doc, numbered)) {
    return Refuse(doc, first_line, refusal->field, refusal->text);
  }
  if (!numbered) {
    doc.header[kDocNumber] = doc.CisDokl();
  } else if (TextToInt(doc.header[kDocNumber]) == 0) {
    return Refuse(doc, first_line, kDocNumber + 1, "Nebylo zadane cislo dokladu !");
  }

  // Items: each line goes to the row its row number names.
  std::map<int, int> line_of_row;
  for (const DocumentEntryLine& line : request.lines) {
    const std::string& row_cell = line.values[H + kItemRow];
    const int row = ItemRowNumber(row_cell);
    if (row == 0) return Refuse(doc, line.line, H + kItemRow + 1, "Chybne zadany udaj:  " + row_cell);
    if (line_of_row.count(row) > 0) {
      return Refuse(doc, line.line, H + kItemRow + 1, "radek dokladu je zadan dvakrat:  " + row_cell);
    }
    line_of_row[row] = line.line;
    PlaceItem(doc, row, std::vector<std::string>(line.values.begin() + H, line.values.end()));
  }
  PrepareIssueStock(doc);
  for (const auto& [row, line] : line_of_row) {
    for (int c = 1; c < I; ++c) {
      if (!doc.Control2(row, c)) return Refuse(doc, line, H + c + 1, doc.code_line);
      // A blank amount is computed as the window's Enter in the quantity column does.
      if (c == kItemQuantity) CompleteAmount(doc, row);
    }
  }
  if (const int row = OverdrawnItemRow(doc); row > 0) {
    return Refuse(doc, line_of_row[row], H + kItemQuantity + 1,
                  TrimRight(doc.items[row][kItemQuantity]) + kNotInCodeList);
  }

  const bool saved = SaveEntered(doc, target, request.follow_ups, numbered);
  if (!doc.Release() || !saved) return {};
  DocumentEntryResult result;
  result.saved = true;
  result.identification = DocumentIdentificationText(doc);
  result.follow_ups = doc.follow_ups;
  return result;
}

}  // namespace zorw
