// The value checks of the document (header Enter/Tab, item Control2) and the price lists.
#include <map>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/period_state.h"
#include "platform/file_system.h"
#include "stock/code_list.h"
#include "stock/doc_document.h"
#include "stock/zor_proc.h"
#include "tables/def_file.h"

namespace zorw {

namespace {

// Looks `value` up in the code list of the field (HP 1 header, 2 item); true when the field has no
// list or the value is in it.
bool InCodeList(int HP, int column, const std::string& value) {
  // The request is shared state, so old key values are cleared and CisHasList is preset to N
  // before KCisel runs. If it is still not A afterwards, the field counts as having no list and
  // the value passes.
  CodeListRequest& request = CisRequest();
  request.CisKeyCount = 1;
  request.CisKeys[1] = 1;
  for (auto& v : request.CisValues) v.clear();
  request.CisValues[1] = value;
  request.CisHasList = "N";
  KCisel(HP, column);
  return request.CisHasList != "A" || request.CisFound == "A";
}

std::string CodeListRecordText() {
  const CodeListRequest& request = CisRequest();
  // Reads the record left in the shared request, so it has to follow a lookup directly. It stops
  // at the first empty value: 01, Steel and kg give "01 - Steel kg".
  std::string text = TrimRight(request.CisValues[1]) + " -";
  for (int n = 2; n <= 10; ++n) {
    if (request.CisValues[n].empty()) break;
    text += " " + TrimRight(request.CisValues[n]);
  }
  return text;
}

// The first row of the material list whose code (field 1) equals `code`; fields 1-5.
bool MaterialRow(const std::string& code, std::vector<std::string>* row) {
  CdsTable table("Mater");
  table.SetFileName(MaterFileName());
  table.SetReadOnly(true);
  // A list that is missing or cannot be opened gives false, just like an unknown code. In a found
  // row field n sits at index n - 1.
  if (!FileExistsQuiet(MaterFileName()) || !table.Open()) return false;
  bool found = false;
  for (table.First(); !table.Eof(); table.Next()) {
    if (TrimRight(table.AsString(1)) == TrimRight(code)) {
      row->clear();
      for (int n = 1; n <= table.FieldCount(); ++n) row->push_back(table.AsString(n));
      found = true;
      break;
    }
  }
  table.Close();
  return found;
}

void FillBlank(std::string& cell, const std::string& value) {
  if (IsBlank(cell)) cell = value;
}

}  // namespace

bool TZorDokl::CheckHeaderCell(int column) {
  if (column < 0 || column >= H) return false;
  // Works on a copy, so a refused value leaves the header cell as it was. Cells count from 0 but
  // definition fields from 1, hence column + 1.
  std::string value = header[column];
  if (column <= 9) {
    if (!NormValue(value, column + 1, 'C')) return false;
    // A code whose number is zero, such as 00, passes without a lookup; the list is asked for
    // positive codes.
    if (TextToInt(value) > 0 && !InCodeList(1, column, value)) return false;
  } else if (column == 10) {
    if (!NormValue(value, column + 1, 'X')) return false;
  } else if (column == 11) {
    const std::string date = NormalizeDate(value);
    // A blank result from a filled cell means the date could not be read; a cell left blank is
    // accepted.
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
  const DefInfo& def = DefModel();
  // Shared exit for refused values: the text goes to code_line for display, and valid = false
  // makes NovyDokl refuse to leave the document.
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
    case 0:
      break;
    case 1: {
      if (!NormValue(value, field, 'C')) return refuse();
      std::vector<std::string> found;
      // A receipt takes its code from the whole material list, an issue from stock_list_, which
      // CenikSkl limits to the header's company, administration and centre. FillBlank leaves cells
      // that already have a value alone.
      if (!IsIssue()) {
        if (!MaterialRow(value, &found) || found.size() < 5) return refuse();
        FillBlank(cells[2], found[1]);
        FillBlank(cells[3], found[2]);
        FillBlank(cells[4], found[3]);
        FillBlank(cells[9], found[4]);
      } else {
        if (!StockRow(value, &found)) return refuse();
        // Takes the code as the stock list stores it, since the match ignored trailing blanks.
        value = found[5];
        FillBlank(cells[2], found[6]);
        FillBlank(cells[3], found[7]);
        FillBlank(cells[4], found[8]);
        FillBlank(cells[8], PadLeft(Trim(found[9]), 10));
        FillBlank(cells[9], found[10]);
      }
      break;
    }
    case 2:
    case 3:
    case 12:
      NormValue(value, field, 'X');
      break;
    case 4:
    case 5:
    case 6:
    case 7:
      if (!NormValue(value, field, 'C')) return refuse();
      break;
    case 8:
      if (!NormValue(value, field, 'N')) return refuse();
      value = FloatText(def.Width[field], 2, TextToFloat(value));
      break;
    case 9:
      NormValue(value, field, 'V');
      break;
    case 10: {
      if (!NormValue(value, field, 'N')) return refuse();
      if (IsIssue()) {
        std::vector<std::string> found;
        if (StockRow(cells[1], &found)) {
          available = TextToFloat(found[11]);
          stock_amount = TextToFloat(found[12]);
        } else {
          available = stock_amount = 0;
        }
        // The tolerance keeps rounding in the doubles from refusing an issue of exactly the
        // available quantity. This looks at one row alone; OverdrawnRow adds up rows with the same
        // code.
        if (TextToFloat(value) > available + 1e-9) return refuse();
      }
      break;
    }
    case 11:
      if (!NormValue(value, field, 'N')) return refuse();
      break;
    default:
      break;
  }
  if (!InCodeList(2, column, value)) return refuse();
  const CodeListRequest& request = CisRequest();
  if (request.CisHasList == "A") {
    code_line = CodeListRecordText();
    const char ip = def.IP[field];
    if (ip == 'P' || ip == 'N' || ip == 'K') {
      // Copies UlozZ consecutive values of the found record, starting at UlozP, into the row's
      // cells starting at UlozDo. With UlozZ 2, UlozP 2 and UlozDo 5, values 2 and 3 go to cells 5
      // and 6. Cell 0 is not a permitted target, and the first index out of range ends the
      // copying.
      for (int k = 0; k < def.UlozZ[field]; ++k) {
        const int target = def.UlozDo[field] + k;
        const int source = def.UlozP[field] + k;
        if (target < 1 || target >= I || source < 1 || source > kCisMaxFields) break;
        cells[target] = PadRight(request.CisValues[source], def.Width[H + target + 1]);
      }
    }
  }
  cells[column] = value;
  valid = true;
  return true;
}

void TZorDokl::EnterAmount(int row) {
  std::vector<std::string>& cells = items[row];
  const double quantity = TextToFloat(cells[10]);
  double amount = TextToFloat(cells[8]) * quantity;
  std::vector<std::string> found;
  if (IsIssue() && !IsBlank(cells[1]) && StockRow(cells[1], &found)) {
    available = TextToFloat(found[11]);
    stock_amount = TextToFloat(found[12]);
    // Issuing the whole stock takes its whole amount, so no rounding remainder stays on a zero
    // quantity. With 3 pieces worth 10.00 at a price of 3.33, the product would be 9.99, but the
    // row gets 10.00.
    if (quantity == available) amount = stock_amount;
  }
  cells[11] = FloatText(15, 2, amount);
}

void TZorDokl::Cenik(const std::string& price_list, const std::string& movements) {
  const std::string period = CurrentPeriod().period;
  MakeDirPath(DirPart(price_list));
  // The old list is removed before the new one is computed, so a list left from an earlier run
  // cannot be mistaken for the new result.
  DeleteFileQuiet(price_list);
  ZorProc().StNove(BalanceFileName(period), price_list,
                   movements.empty() ? MovementFileName(period) : movements);
  // Control2 reads the shared model by movement field numbers, so ZorO.Def is loaded again after
  // the balance work.
  ReadDef(ZorODefPath());
  GCisel();
}

void TZorDokl::CenikSkl(const std::string& price_list) {
  // Emptied first: if a file cannot be opened, the list stays empty and StockRow finds nothing.
  stock_list_.clear();
  ZorProc().MakeCdsFile(kStockListFile, ZorSDefPath());
  CdsTable source("Cenik"), target("ZorWork");
  source.SetFileName(price_list);
  source.SetReadOnly(true);
  target.SetFileName(kStockListFile);
  if (FileExistsQuiet(price_list) && source.Open() && target.Open()) {
    for (source.First(); !source.Eof(); source.Next()) {
      // Keeps just the rows of the header's company, administration and centre. They go both to
      // the work file and to stock_list_, which keeps all source fields even where the work table
      // has fewer.
      if (source.TextView(3) != header[2] || source.TextView(4) != header[3] ||
          source.TextView(5) != header[4])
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
  const std::string movements = "C:\\A_Run\\Work\\DoklObraty.Cds";
  const std::string price_list = "C:\\A_Run\\Work\\DoklCenik.Cds";
  // Expects the movement file to be held already, because the rows are read from the held table.
  CdsTable& held = held_.Table();
  CdsTable copy("DoklObraty");
  for (const FieldDef& f : held.Fields()) copy.AddFieldDef(f.name, f.kind, f.size, f.required);
  copy.CreateDataSet();
  const std::string ident = Identification();
  for (held.First(); !held.Eof(); held.Next()) {
    std::string joined;
    for (int n = 1; n <= 6; ++n) joined += held.TextView(n);
    // This document's own rows are left out, under its present and its remembered identification,
    // so the stock is computed as if the document were not yet saved. Otherwise, changing a saved
    // issue would count its old quantity against it.
    if (joined == ident || (!remembered.empty() && joined == remembered)) continue;
    copy.Append();
    for (int n = 1; n <= held.FieldCount(); ++n) copy.SetString(n, held.TextView(n));
    copy.Post();
  }
  copy.SaveToFile(movements);
  copy.Close();
  Cenik(price_list, movements);
  CenikSkl(price_list);
}

int TZorDokl::OverdrawnRow() const {
  if (!IsIssue()) return 0;
  std::map<std::string, double> taken;
  for (int r = 1; r <= kDocItemRows; ++r) {
    if (IsBlank(items[r][1])) continue;
    const std::string code = TrimRight(items[r][1]);
    // Quantities add up per code over the rows. With 10 in stock and two rows of 6, row 1 passes
    // and row 2 reaches 12, so 2 is returned; 0 means that no row overdraws.
    taken[code] += TextToFloat(items[r][10]);
    std::vector<std::string> found;
    const double held = StockRow(code, &found) ? TextToFloat(found[11]) : 0;
    if (taken[code] > held + 1e-9) return r;
  }
  return 0;
}

bool TZorDokl::StockRow(const std::string& code, std::vector<std::string>* row) const {
  for (const auto& r : stock_list_) {
    // Callers read up to index 12, so shorter rows are passed over. A blank code matches nothing.
    if (r.size() >= 13 && TrimRight(r[5]) == TrimRight(code) && !IsBlank(code)) {
      *row = r;
      return true;
    }
  }
  return false;
}

}  // namespace zorw
