// The value checks of the document (header Enter/Tab, item Control2) and the price lists.
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "platform/file_system.h"
#include "stock/code_list.h"
#include "stock/doc_columns.h"
#include "stock/doc_document.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"
#include "tables/table_file.h"
#include "tables/table_layout.h"

namespace zorw {

namespace {

// The code-list check of a field: passes when the field has no list or `value` is in it.
bool InCodeList(const FieldCodeLookup& lookup) {
  return !lookup.has_list || lookup.lookup.found;
}

std::string CodeListRecordText(const CodeValues& values) {
  std::string text = TrimRight(values[1]) + " -";
  for (int n = 2; n <= 10; ++n) {
    if (values[n].empty()) break;
    text += " " + TrimRight(values[n]);
  }
  return text;
}

// The first row of the material list whose code (field 1) equals `code`; fields 1-5. With `cache`,
// the list is read once for the cache's series of checks.
bool MaterialRow(const std::string& code, std::vector<std::string>* row, CodeListCache* cache) {
  if (!FileExistsQuiet(MaterFileName())) return false;
  CdsTable own("Mater");
  CdsTable* table = OpenCodeList(MaterFileName(), cache, own);
  if (table == nullptr) return false;
  for (table->First(); !table->Eof(); table->Next()) {
    if (TrimRight(table->AsString(1)) == TrimRight(code)) {
      row->clear();
      for (int n = 1; n <= table->FieldCount(); ++n) row->push_back(table->AsString(n));
      return true;
    }
  }
  return false;
}

void FillBlank(std::string& cell, const std::string& value) {
  if (IsBlank(cell)) cell = value;
}

// The unit's stock list of `doc` through the work files: `moved` (records of `fields`) written as
// C:\A_Run\Work\DoklObraty.Cds, the price list of it made into C:\A_Run\Work\DoklCenik.Cds
// (Cenik), then the unit's rows of that taken (CenikSkl).
void CenikSklThroughFiles(TZorDokl& doc, const std::vector<FieldDef>& fields,
                          const std::vector<std::string_view>& moved) {
  const std::string movements = "C:\\A_Run\\Work\\DoklObraty.Cds";
  const std::string price_list = "C:\\A_Run\\Work\\DoklCenik.Cds";
  CdsTable copy("DoklObraty");
  for (const FieldDef& f : fields) copy.AddFieldDef(f.name, f.kind, f.size, f.required);
  copy.CreateDataSet();
  // The same fields: the stored records go over as they are.
  for (const std::string_view rec : moved) copy.AppendRecord(rec);
  copy.SaveToFile(movements);
  copy.Close();
  doc.Cenik(price_list, movements);
  doc.CenikSkl(price_list);
}

}  // namespace

void TZorDokl::KeepCodeListsOpen(bool keep) {
  if (keep && opened_lists_ == nullptr) opened_lists_ = std::make_unique<CodeListCache>();
  if (!keep) opened_lists_.reset();
}

bool TZorDokl::CheckHeaderCell(int column) {
  if (column < 0 || column >= H) return false;
  std::string value = header[column];
  if (column <= kDocPartnerCentre) {
    if (!NormValue(value, column + 1, 'C', def_)) return false;
    if (TextToInt(value) > 0 &&
        !InCodeList(LookUpFieldCode(code_lists_, column + 1, value, opened_lists_.get())))
      return false;
  } else if (column == kDocText) {
    if (!NormValue(value, column + 1, 'X', def_)) return false;
  } else if (column == kDocDate) {
    const std::string date = NormalizeDate(value);
    if (IsBlank(date) && !IsBlank(value)) return false;
    value = date;
  }
  header[column] = value;
  return true;
}

bool TZorDokl::Control2(int row, int column) {
  if (row < 1 || row > kDocItemRows || column < 0 || column >= I) return false;
  std::vector<std::string>& cells = items[row];
  std::string value = cells[column];
  const int field = H + column + 1;
  const DefInfo& def = def_;
  const auto refuse = [&] {
    code_line = value + " - Udaj nebyl v ciselniku nalezen nebo chybna syntaxe nebo prekroceno mnozstvi !";
    valid = false;
    return false;
  };
  if (IsBlank(value)) {
    valid = true;
    return true;
  }
  switch (column) {
    case kItemRow:
      break;
    case kItemMaterial: {
      if (!NormValue(value, field, 'C', def)) return refuse();
      std::vector<std::string> found;
      if (!IsIssue()) {
        if (!MaterialRow(value, &found, opened_lists_.get()) || found.size() < kMaterialCells)
          return refuse();
        FillBlank(cells[kItemName], found[kMaterialName]);
        FillBlank(cells[kItemClass], found[kMaterialClass]);
        FillBlank(cells[kItemGroup], found[kMaterialGroup]);
        FillBlank(cells[kItemUnit], found[kMaterialUnit]);
      } else {
        if (!StockRow(value, &found)) return refuse();
        value = found[kStockMaterial];
        FillBlank(cells[kItemName], found[kStockName]);
        FillBlank(cells[kItemClass], found[kStockClass]);
        FillBlank(cells[kItemGroup], found[kStockGroup]);
        FillBlank(cells[kItemPrice], PadLeft(Trim(found[kStockPrice]), 10));
        FillBlank(cells[kItemUnit], found[kStockUnit]);
      }
      break;
    }
    case kItemName:
    case kItemClass:
    case kItemText:
      NormValue(value, field, 'X', def);
      break;
    case kItemGroup:
    case kItemCode1:
    case kItemCode2:
    case kItemCode3:
      if (!NormValue(value, field, 'C', def)) return refuse();
      break;
    case kItemPrice: {
      // The price is kept with 2 decimals, rounded half away from zero; a price that is no number
      // or whose whole part does not fit the field is refused.
      const std::optional<Decimal> price = ParseDecimal(value);
      if (!price || !FitsField(*price, def.Width[field])) return refuse();
      value = DecimalText(*price, def.Width[field], 2);
      if (!NormValue(value, field, 'N', def)) return refuse();
      break;
    }
    case kItemUnit:
      NormValue(value, field, 'V', def);
      break;
    case kItemQuantity: {
      if (!NormValue(value, field, 'N', def)) return refuse();
      if (IsIssue()) {
        std::vector<std::string> found;
        if (StockRow(cells[kItemMaterial], &found)) {
          available = ReadStoredDecimal(found[kStockQuantity]);
          stock_amount = ReadStoredDecimal(found[kStockAmount]);
        } else {
          available = stock_amount = Decimal{};
        }
        if (ReadStoredDecimal(value) > available) return refuse();
      }
      break;
    }
    case kItemAmount:
      if (!NormValue(value, field, 'N', def)) return refuse();
      break;
    default:
      break;
  }
  const FieldCodeLookup lookup = LookUpFieldCode(code_lists_, field, value, opened_lists_.get());
  if (!InCodeList(lookup)) return refuse();
  if (lookup.has_list) {
    code_line = CodeListRecordText(lookup.lookup.values);
    const char ip = def.IP[field];
    if (ip == 'P' || ip == 'N' || ip == 'K') {
      for (int k = 0; k < def.UlozZ[field]; ++k) {
        const int target = def.UlozDo[field] + k;
        const int source = def.UlozP[field] + k;
        if (target < 1 || target >= I || source < 1 || source > kCisMaxFields) break;
        cells[target] = PadRight(lookup.lookup.values[source], def.Width[H + target + 1]);
      }
    }
  }
  cells[column] = value;
  valid = true;
  return true;
}

void TZorDokl::EnterAmount(int row) {
  std::vector<std::string>& cells = items[row];
  // Price x quantity at 2 decimals, rounded half away from zero, each as its cell keeps it once
  // checked (the price with 2 decimals, the quantity with its field's). A cell that is not yet a
  // number counts as zero here; its own check refuses it.
  const std::string& quantity_code = def_.TMS[H + kItemQuantity + 1];
  Decimal quantity = ParseDecimal(cells[kItemQuantity]).value_or(Decimal{});
  if (quantity_code.size() == 2 && quantity_code[0] == 'N' && quantity_code[1] >= '0' &&
      quantity_code[1] <= '9')
    quantity = Rescale(quantity, quantity_code[1] - '0');
  const Decimal price = Rescale(ParseDecimal(cells[kItemPrice]).value_or(Decimal{}), 2);
  std::optional<Decimal> amount = Multiply(price, quantity, 2);
  std::vector<std::string> found;
  if (IsIssue() && !IsBlank(cells[kItemMaterial]) && StockRow(cells[kItemMaterial], &found)) {
    available = ReadStoredDecimal(found[kStockQuantity]);
    stock_amount = ReadStoredDecimal(found[kStockAmount]);
    if (quantity == available) amount = stock_amount;
  }
  // A product beyond 128 bits (only from values no check accepts) is no number: the amount's own
  // check refuses it.
  cells[kItemAmount] = amount ? DecimalText(*amount, 15, 2) : std::string("?");
}

void TZorDokl::Cenik(const std::string& price_list, const std::string& movements) {
  const std::string period = CurrentPeriod().period;
  MakeDirPath(DirPart(price_list));
  DeleteFileQuiet(price_list);
  ZorProc().StNove(BalanceFileName(period), price_list,
                   movements.empty() ? MovementFileName(period) : movements);
  ReadDef(ZorODefPath());
  GCisel();
}

void TZorDokl::CenikSkl(const std::string& price_list) {
  stock_list_.clear();
  ZorProc().MakeCdsFile(kStockListFile, ZorSDefPath());
  CdsTable source("Cenik"), target("ZorWork");
  source.SetFileName(price_list);
  source.SetReadOnly(true);
  target.SetFileName(kStockListFile);
  if (FileExistsQuiet(price_list) && source.Open() && target.Open()) {
    for (source.First(); !source.Eof(); source.Next()) {
      if (source.TextView(3) != header[kDocCompany] || source.TextView(4) != header[kDocAdministration] ||
          source.TextView(5) != header[kDocCentre])
        continue;
      std::vector<std::string> row;
      target.Append();
      for (int n = 1; n <= source.FieldCount(); ++n) {
        row.push_back(source.AsString(n));
        if (n <= target.FieldCount()) target.SetString(n, row.back());
      }
      target.Post();
      stock_list_.push_back(row);
    }
  }
  source.Close();
  target.Close();
  ReadDef(ZorODefPath());
  GCisel();
}

void TZorDokl::CenikSklAtSave() {
  const std::string opening_file = BalanceFileName(CurrentPeriod().period);
  CdsTable& held = held_.Table();
  const std::string ident = Identification();
  std::vector<std::string_view> moved;  // the held movements but this document's, as stored
  moved.reserve(static_cast<size_t>(held.RecordCount()));
  std::string joined;
  for (held.First(); !held.Eof(); held.Next()) {
    joined.clear();
    for (int n = 1; n <= 6; ++n) joined += held.TextView(n);
    if (joined == ident || (!remembered.empty() && joined == remembered)) continue;
    moved.push_back(held.RecordAt(held.RecNo()));
  }
  if (DataFileAt(opening_file) != DataFile::kFile) {
    // Without an opening balance the balances take the movements alone; they go through the files.
    CenikSklThroughFiles(*this, held.Fields(), moved);
    return;
  }
  // The new balances computed in memory from the opening balance and those movements, as Cenik
  // would write them, and the unit's rows of them taken as CenikSkl takes them.
  stock_list_.clear();
  CdsTable opening("ZorS");
  opening.SetFileName(opening_file);
  opening.SetReadOnly(true);
  TableContent balances;
  if (opening.Open() && TableMatchesDef(opening, ZorSDefPath())) {
    std::vector<std::string_view> opening_rows;
    opening_rows.reserve(static_cast<size_t>(opening.RecordCount()));
    for (int r = 1; r <= opening.RecordCount(); ++r) opening_rows.push_back(opening.RecordAt(r));
    if (ZorProc().StNoveContent(opening_rows, opening.FieldCount(), moved, held.FieldCount(), &balances)) {
      CdsTable rows("Cenik");
      for (const FieldDef& f : balances.fields) rows.AddFieldDef(f.name, f.kind, f.size, f.required);
      rows.CreateDataSet();
      for (const std::string& rec : balances.records) rows.AppendRecord(rec);
      for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rows.TextView(3) != header[kDocCompany] || rows.TextView(4) != header[kDocAdministration] ||
            rows.TextView(5) != header[kDocCentre])
          continue;
        std::vector<std::string> row;
        for (int n = 1; n <= rows.FieldCount(); ++n) row.push_back(rows.AsString(n));
        stock_list_.push_back(std::move(row));
      }
    }
  }
  opening.Close();
  ReadDef(ZorODefPath());
  GCisel();
}

int TZorDokl::OverdrawnRow() const {
  if (!IsIssue()) return 0;
  std::map<std::string, Decimal> taken;
  for (int r = 1; r <= kDocItemRows; ++r) {
    if (IsBlank(items[r][kItemMaterial])) continue;
    const std::string code = TrimRight(items[r][kItemMaterial]);
    taken[code] = taken[code] + ReadStoredDecimal(items[r][kItemQuantity]);
    std::vector<std::string> found;
    const Decimal held = StockRow(code, &found) ? ReadStoredDecimal(found[kStockQuantity]) : Decimal{};
    if (taken[code] > held) return r;
  }
  return 0;
}

bool TZorDokl::StockRow(const std::string& code, std::vector<std::string>* row) const {
  for (const auto& r : stock_list_) {
    if (r.size() >= kStockCells && TrimRight(r[kStockMaterial]) == TrimRight(code) && !IsBlank(code)) {
      *row = r;
      return true;
    }
  }
  return false;
}

}  // namespace zorw
