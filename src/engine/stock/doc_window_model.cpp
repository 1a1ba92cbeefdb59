#include "stock/doc_window_model.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/local_paths.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "stock/code_list.h"
#include "stock/doc_columns.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"

namespace zorw {

namespace {

std::string CurrentMovements() {
  return MovementFileName(CurrentPeriod().period);
}

// The code-list line for a chosen record: its code, " -", then up to nine further values.
std::string RecordText(const CodeValues& values) {
  std::string text = TrimRight(values[1]) + " -";
  for (int n = 2; n <= 10; ++n) {
    if (values[n].empty()) break;
    text += " " + TrimRight(values[n]);
  }
  return text;
}

void FillBlank(std::string& cell, const std::string& value) {
  if (IsBlank(cell)) cell = value;
}

// The number of decimals a numeric field's type gives ("N3" three); the price always two.
int FieldDecimals(const DefInfo& def, int field, int column) {
  if (column == kItemPrice) return 2;
  const std::string& type = def.TMS[field];
  if (type.size() == 2 && type[0] == 'N' && type[1] >= '0' && type[1] <= '9') return type[1] - '0';
  return 0;
}

}  // namespace

bool DocWindowModel::Open() {
  if (!doc.Open()) return false;
  caption = std::string(kDocWindowCaption) + TodayText();
  ResetTexts();
  RefreshTotals();
  return true;
}

void DocWindowModel::ResetTexts() {
  code_line = kCodeLinePrompt;
  code_line_red = false;
  cursor = DocCursor{};
  edited = false;
  edited_header = -1;
  RestoreRequest();
}

void DocWindowModel::RestoreRequest() {
  CodeListRequest& request = CisRequest();
  request.CisChoose = "A";
  request.CisEdit = "N";
  request.CisDef.clear();
  request.CisKeyCount = 1;
  request.CisKeys[1] = 1;
  request.CisListCount = 0;
}

std::string DocWindowModel::Title(bool item, int column) const {
  return doc.Def().FieldName(item ? doc.H + column + 1 : column + 1);
}

int DocWindowModel::ColumnWidth(bool item, int column) const {
  const int field = item ? doc.H + column + 1 : column + 1;
  const int title = static_cast<int>(Title(item, column).size()) * 7 + 10;
  return std::max(title, doc.Def().Width[field] * 7 + 10);
}

void DocWindowModel::RefreshTotals() {
  doc.SumDokl(nullptr, nullptr, &totals);
}

void DocWindowModel::Refuse(const std::string& value) {
  code_line = value + kRefusedSuffix;
  code_line_red = true;
}

// --- the header ---

void DocWindowModel::HeaderTyped(int column) {
  doc.changed = true;
  edited_header = column;
}

void DocWindowModel::HeaderEnter(int column, bool tab) {
  const int last = doc.H - 1;
  if (!doc.CheckHeaderCell(column)) {
    // Refused: the cell keeps the text as typed; only Tab moves on.
    cursor = DocCursor{false, 1, tab ? std::min(column + 1, last) : column};
    return;
  }
  edited_header = -1;
  if (!doc.loaded && column == kDocNumber && TextToInt(doc.header[kDocNumber]) > 0) {
    if (doc.CtiDokl()) {
      RefreshTotals();
      cursor = DocCursor{true, 1, 1};
      if (!EnterItems()) cursor = DocCursor{false, 1, kDocNumber};
    } else {
      RefreshTotals();
      cursor = DocCursor{false, 1, kDocNumber + 1};
    }
    return;
  }
  if (column >= kDocCompany && column <= kDocCentre) doc.header[kDocNumber] = doc.CisDokl();
  if (column < last) {
    cursor = DocCursor{false, 1, column + 1};
  } else if (RecheckHeader(true)) {
    cursor = DocCursor{true, 1, 1};
    if (!EnterItems()) cursor = DocCursor{false, 1, kDocNumber};
  }
}

bool DocWindowModel::RecheckHeader(bool message) {
  if (edited_header >= 0) {
    const int column = edited_header;
    const std::string typed = doc.header[column];
    if (!doc.CheckHeaderCell(column)) {
      if (message) WarnBox("Chybne zadany udaj", Title(false, column) + ":  " + typed);
      cursor = DocCursor{false, 1, column};
      return false;
    }
    edited_header = -1;
  }
  if (message && TextToInt(doc.header[kDocNumber]) == 0) {
    WarnBox("Nebylo zadane cislo dokladu !");
    cursor = DocCursor{false, 1, kDocNumber};
    return false;
  }
  return true;
}

bool DocWindowModel::PrepareDocumentList(int column) {
  if (column > kDocNumber || doc.loaded) return false;
  return PrepareCopyList();
}

bool DocWindowModel::PrepareCopyList() {
  const std::string path = CurrentMovements();
  if (!FileFound(path)) return false;
  CodeListRequest& request = CisRequest();
  RestoreRequest();
  request.CisFile = path;
  request.CisKeyCount = doc.H;
  for (int k = 1; k <= doc.H; ++k) request.CisKeys[k] = k;
  SezDokl();
  RestoreRequest();
  request.CisFile = kDocumentListFile;
  request.CisDef = ZorODefPath();
  return FileExistsQuiet(kDocumentListFile);
}

void DocWindowModel::DocumentChosen() {
  const CodeListRequest& request = CisRequest();
  for (int c = 0; c < doc.H; ++c) doc.header[c] = request.CisValues[c + 1];
  RestoreRequest();
  edited_header = -1;
  const bool found = doc.CtiDokl();
  RefreshTotals();
  if (found) {
    cursor = DocCursor{true, 1, 1};
    if (!EnterItems()) cursor = DocCursor{false, 1, kDocNumber};
  }
}

void DocWindowModel::CopyChosen() {
  const CodeListRequest& request = CisRequest();
  std::vector<std::string> chosen;
  for (int c = 0; c < kDocIdentCells; ++c) chosen.push_back(request.CisValues[c + 1]);
  RestoreRequest();
  doc.CtiDoklP(chosen);
}

bool DocWindowModel::PrepareHeaderCodeList(int column) {
  RestoreRequest();
  ReadDef(ZorODefPath());
  GCisel();
  return FindFieldCodeList(1, column);
}

void DocWindowModel::HeaderCodeChosen(int column) {
  const CodeListRequest& request = CisRequest();
  doc.header[column] = TrimRight(request.CisValues[1]);
  code_line = RecordText(request.CisValues);
  code_line_red = false;
  doc.changed = true;
  edited_header = column;
  if (column >= kDocCompany && column <= kDocCentre) doc.header[kDocNumber] = doc.CisDokl();
  if (column + 1 < doc.H) {
    cursor = DocCursor{false, 1, column + 1};
  } else if (RecheckHeader(true)) {
    cursor = DocCursor{true, 1, 1};
    if (!EnterItems()) cursor = DocCursor{false, 1, kDocNumber};
  }
}

// --- the items ---

bool DocWindowModel::EnterItems() {
  if (TextToInt(doc.header[kDocNumber]) == 0) {
    WarnBox("Nebylo zadane cislo dokladu !");
    cursor = DocCursor{false, 1, kDocNumber};
    return false;
  }
  if (doc.IsIssue()) {
    if (!doc.price_list_refreshed) PriceList();
    doc.CenikSkl();
  }
  return true;
}

void DocWindowModel::ItemTyped(int, int) {
  edited = true;
  doc.loaded = doc.changed = true;
}

void DocWindowModel::TabFrom(int row, int column) {
  if (column + 1 < doc.I) {
    cursor = DocCursor{true, row, column + 1};
  } else {
    cursor = DocCursor{true, std::min(row + 1, kDocItemRows), 1};
  }
}

bool DocWindowModel::LeaveItem(int row, int column) {
  cursor = DocCursor{true, row, column};
  if (!edited) return true;
  doc.code_line.clear();
  if (!doc.Control2(row, column)) {
    Refuse(Trim(doc.items[row][column]));
    return false;
  }
  edited = false;
  ShowCodeRecord();
  return true;
}

void DocWindowModel::ShowCodeRecord() {
  if (doc.code_line.empty()) return;
  code_line = doc.code_line;
  code_line_red = false;
}

void DocWindowModel::ItemEnter(int row, int column) {
  std::vector<std::string>& cells = doc.items[row];
  if (column == kItemPrice || column == kItemQuantity) {
    if (doc.IsIssue() && column == kItemQuantity && !IsBlank(cells[kItemMaterial])) doc.CenikSkl();
    doc.EnterAmount(row);
  }
  cursor = DocCursor{true, row, column};
  if (edited) {
    doc.code_line.clear();
    if (!doc.Control2(row, column)) {
      Refuse(Trim(cells[column]));
      return;
    }
    edited = false;
    ShowCodeRecord();
  }
  if (column == kItemMaterial) {
    cursor = DocCursor{true, row, kItemCode1};
  } else {
    // A code filled the cells after it: the cursor moves on from the last one filled.
    int from = column;
    const DefInfo& def = doc.Def();
    const int field = doc.H + column + 1;
    if (!doc.code_line.empty() && def.UlozZ[field] > 0 &&
        (def.IP[field] == 'P' || def.IP[field] == 'N' || def.IP[field] == 'K')) {
      from = std::clamp(def.UlozDo[field] + def.UlozZ[field] - 1, column, doc.I - 1);
    }
    TabFrom(row, from);
  }
  if (column == kItemAmount) RefreshTotals();
}

void DocWindowModel::CopyCell(int row, int column) {
  clipboard = doc.items[row][column];
}

void DocWindowModel::PasteCell(int row, int column) {
  doc.items[row][column] = clipboard;
  ItemTyped(row, column);
}

void DocWindowModel::PutMemory(int row, int column, double memory) {
  if (column < kItemCode3 || column > kItemPrice) return;
  const int field = doc.H + column + 1;
  const DefInfo& def = doc.Def();
  // The memory enters the field as the decimal its shortest text names, rounded half away from zero.
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, memory, std::chars_format::fixed);
  const std::optional<Decimal> number =
      ec == std::errc() ? ParseDecimal(std::string_view(text, static_cast<size_t>(end - text)))
                        : std::nullopt;
  if (!number || !FitsField(*number, def.Width[field])) return;
  doc.items[row][column] = DecimalText(*number, def.Width[field], FieldDecimals(def, field, column));
  ItemTyped(row, column);
  if (LeaveItem(row, column)) TabFrom(row, column);
}

void DocWindowModel::CopyAbove(int row, int column) {
  if (row < 2) return;
  doc.items[row][column] = doc.items[row - 1][column];
  ItemTyped(row, column);
  ItemEnter(row, column);
}

void DocWindowModel::InsertRow(int row) {
  if (row < 1 || row > kDocItemRows) return;
  auto& items = doc.items;
  std::rotate(items.begin() + row, items.end() - 1, items.end());
  for (int c = 0; c < doc.I; ++c) items[row][c] = Spaces(doc.Def().Width[doc.H + c + 1]);
  for (int r = 1; r <= kDocItemRows; ++r) items[r][kItemRow] = IntTextZ(r, 4);
}

void DocWindowModel::DeleteRow(int row) {
  if (row < 1 || row > kDocItemRows) return;
  if (!AskYesNo("Skutecne chceme radek zrusit ?")) return;
  auto& items = doc.items;
  std::rotate(items.begin() + row, items.begin() + row + 1, items.end());
  for (int c = 0; c < doc.I; ++c) items[kDocItemRows][c] = Spaces(doc.Def().Width[doc.H + c + 1]);
  for (int r = 1; r <= kDocItemRows; ++r) items[r][kItemRow] = IntTextZ(r, 4);
  doc.changed = true;
  edited = false;
  // The refused value may have been on this row: the check passes again.
  doc.valid = true;
  code_line = kCodeLinePrompt;
  code_line_red = false;
  RefreshTotals();
}

bool DocWindowModel::PrepareMaterialList() {
  CodeListRequest& request = CisRequest();
  RestoreRequest();
  if (doc.IsIssue()) {
    doc.CenikSkl();
    request.CisFile = kStockListFile;
    request.CisDef = ZorSDefPath();
    request.CisKeys[1] = kStockMaterial + 1;
  } else {
    request.CisFile = MaterFileName();
    request.CisDef = DefSoubPath("Mater.Def");
  }
  return true;
}

void DocWindowModel::MaterialChosen(int row) {
  const CodeValues& v = CisRequest().CisValues;
  std::vector<std::string>& cells = doc.items[row];
  const auto width = [&](int column) { return doc.Def().Width[doc.H + column + 1]; };
  const auto fit = [&](const std::string& value, int column) { return PadRight(value, width(column)); };
  if (doc.IsIssue()) {
    cells[kItemMaterial] = fit(v[kStockMaterial + 1], kItemMaterial);
    FillBlank(cells[kItemName], fit(v[kStockName + 1], kItemName));
    FillBlank(cells[kItemClass], fit(v[kStockClass + 1], kItemClass));
    FillBlank(cells[kItemGroup], fit(v[kStockGroup + 1], kItemGroup));
    FillBlank(cells[kItemPrice], PadLeft(Trim(v[kStockPrice + 1]), 10));
    FillBlank(cells[kItemUnit], fit(v[kStockUnit + 1], kItemUnit));
  } else {
    cells[kItemMaterial] = fit(v[kMaterialCode + 1], kItemMaterial);
    FillBlank(cells[kItemName], fit(v[kMaterialName + 1], kItemName));
    FillBlank(cells[kItemClass], fit(v[kMaterialClass + 1], kItemClass));
    FillBlank(cells[kItemGroup], fit(v[kMaterialGroup + 1], kItemGroup));
    FillBlank(cells[kItemUnit], fit(v[kMaterialUnit + 1], kItemUnit));
  }
  RestoreRequest();
  doc.loaded = doc.changed = true;
  doc.valid = true;
  edited = false;
  code_line = RecordText(v);
  code_line_red = false;
  cursor = DocCursor{true, row, kItemCode1};
}

bool DocWindowModel::PrepareItemCodeList(int column) {
  RestoreRequest();
  ReadDef(ZorODefPath());
  GCisel();
  return FindFieldCodeList(2, column);
}

void DocWindowModel::ItemCodeChosen(int row, int column) {
  const CodeValues& v = CisRequest().CisValues;
  doc.items[row][column] = PadRight(TrimRight(v[1]), doc.Def().Width[doc.H + column + 1]);
  RestoreRequest();
  doc.loaded = doc.changed = true;
  edited = true;
  LeaveItem(row, column);
}

// --- the buttons ---

bool DocWindowModel::CheckedSave(const std::function<bool()>& save) {
  if (!doc.changed || !doc.IsIssue() || doc.TNulDokl()) return save();
  if (!doc.Hold(CurrentMovements())) return false;
  doc.CenikSklAtSave();
  bool ok = false;
  if (const int row = doc.OverdrawnRow(); row > 0) {
    Refuse(Trim(doc.items[row][kItemQuantity]));
    cursor = DocCursor{true, row, kItemQuantity};
  } else {
    ok = save();
  }
  if (!doc.Release()) ok = false;
  return ok;
}

bool DocWindowModel::Save() {
  const bool ok = CheckedSave([this] { return doc.Uloz(); });
  RefreshTotals();
  return ok;
}

bool DocWindowModel::SaveCurrent() {
  return CheckedSave([this] { return doc.UlozDokl(CurrentMovements()); });
}

bool DocWindowModel::NewDocument() {
  if (!doc.valid) return false;
  if (!CheckedSave([this] { return doc.NovyDokl(); })) return false;
  ResetTexts();
  RefreshTotals();
  return true;
}

bool DocWindowModel::Delete() {
  if (!doc.DelDokl()) return false;
  ResetTexts();
  RefreshTotals();
  return true;
}

bool DocWindowModel::FollowUp() {
  if (TextToInt(doc.header[kDocFollowUp]) == 0) {
    InfoBox("Na tento doklad zadny nenavazuje !");
    return false;
  }
  // The follow-up is opened only over a document really saved: a refused value or a refused save
  // keeps the window on this document.
  if (!doc.valid) {
    WarnBox(kFollowUpNotOpened);
    return false;
  }
  bool saved = false;
  const bool opened = CheckedSave([this, &saved] {
    saved = doc.UlozDokl(CurrentMovements());
    return saved && doc.NavDokl();
  });
  if (!saved) {
    WarnBox(kFollowUpNotOpened);
    return false;
  }
  ResetTexts();
  RefreshTotals();
  if (opened) {
    cursor = DocCursor{true, 1, 1};
    if (!EnterItems()) cursor = DocCursor{false, 1, kDocNumber};
  }
  return opened;
}

void DocWindowModel::PriceList() {
  if (!AskYesNo("Vytvorit novy cenik ?")) return;
  CheckedSave([this] { return doc.UlozDokl(CurrentMovements()); });
  doc.Cenik();
  doc.price_list_refreshed = true;
}

bool DocWindowModel::CloseQuery() {
  if (!doc.valid) return false;
  // A save that did not run (a refused overwrite, the stock check) keeps the window open: closing
  // would lose the document.
  if (!CheckedSave([this] { return doc.Uloz(); })) return false;
  ReadInitFile();
  EnterDirPath(SharedPath("\\QZorW"));
  return true;
}

bool DocWindowModel::EscapeQuery() {
  return AskYesNo("Ukoncovaci akce nebudou provedeny !!!\r\rSkutecne chceme uzavrit okno ?");
}

}  // namespace zorw
