#include "tables/tsv_table.h"

#include <optional>

#include "common/decimal.h"
#include "common/text_helpers.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw {
namespace {

// The value of one TSV cell; nullopt for an unknown escape.
std::optional<std::string> UnescapeTsvValue(const std::string& cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out += cell[i];
      continue;
    }
    if (++i >= cell.size()) return std::nullopt;
    switch (cell[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case '0':
        out += '\0';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return cells;
}

// Checks a loaded value against its field. A number ("N" type) is read by the one number parser; it
// is kept as written when it fits the field with no more decimals than the field has, and is
// otherwise written as the field shows numbers (rounded half away from zero). A code ("L" type,
// right-aligned) loses blanks but never characters. A value that is no number, or that does not fit
// its field, is refused (false): cut, it would be another value. Other kinds are stored as given
// (texts cut on the right).
bool LoadedFieldValue(std::string& value, int field, const DefInfo& def) {
  const std::string& code = def.TMS[static_cast<size_t>(field)];
  const int width = def.Width[static_cast<size_t>(field)];
  if (code.empty() || IsBlank(value)) return true;
  if (code[0] == 'N') {
    const std::optional<Decimal> number = ParseDecimal(value);
    if (!number || !FitsField(*number, width)) return false;
    const int decimals = code.size() > 1 && code[1] >= '0' && code[1] <= '9' ? code[1] - '0' : 0;
    if (static_cast<int>(value.size()) <= width && number->scale <= decimals) return true;
    return NormValue(value, field, '\0', def);
  }
  if (code[0] == 'L' || code == "R2" || code == "O4") {
    if (static_cast<int>(value.size()) > width) value = TrimRight(value);
    if (static_cast<int>(value.size()) > width) value = TrimLeft(value);
    return static_cast<int>(value.size()) <= width;
  }
  return true;
}

}  // namespace

std::string EscapeTsvValue(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool ParseTsvRows(const std::string& text, int fields, std::vector<std::vector<std::string>>* rows,
                  std::string* error) {
  rows->clear();
  size_t start = 0;
  int line_no = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line_no;
    if (end - start > kMaxTsvLine) {
      *error = "Radek " + std::to_string(line_no) + ": radek je delsi nez " + std::to_string(kMaxTsvLine) +
               " bajtu";
      return false;
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells = SplitTabs(line);
    if (static_cast<int>(cells.size()) != fields) {
      *error = "Radek " + std::to_string(line_no) + ": " + std::to_string(cells.size()) +
               " hodnot, definice ma " + std::to_string(fields) + " poli";
      return false;
    }
    std::vector<std::string> row;
    row.reserve(cells.size());
    for (const std::string& cell : cells) {
      std::optional<std::string> value = Utf8ToCp1250(cell);
      if (!value) {
        *error = "Radek " + std::to_string(line_no) + ": znak mimo kodovou stranku Windows-1250";
        return false;
      }
      std::optional<std::string> plain = UnescapeTsvValue(*value);
      if (!plain) {
        *error = "Radek " + std::to_string(line_no) + ": neznamy znak po \\";
        return false;
      }
      row.push_back(std::move(*plain));
    }
    rows->push_back(std::move(row));
  }
  return true;
}

bool LoadTsvTable(const std::string& def, const std::string& tsv_path, const std::string& out,
                  std::string* error) {
  DefInfo model;
  if (!ReadDefInto(def, model)) {
    *error = "Nepodarilo se precist soubor: " + def;
    return false;
  }
  const int fields = model.FieldCount;
  const std::optional<std::string> text = ReadWholeFile(tsv_path);
  if (!text) {
    *error = "Soubor nelze precist: " + tsv_path;
    return false;
  }
  std::vector<std::vector<std::string>> rows;
  if (!ParseTsvRows(*text, fields, &rows, error)) {
    *error = tsv_path + ": " + *error;
    return false;
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int n = 1; n <= fields; ++n) {
      std::string& value = rows[r][static_cast<size_t>(n - 1)];
      const std::string given = value;
      if (!LoadedFieldValue(value, n, model)) {
        *error = tsv_path + ": Radek " + std::to_string(r + 1) + ", pole " + model.FieldName(n) +
                 ":  Chybne zadany udaj:  " + given;
        return false;
      }
    }
  }

  TCdsProc engine(model);
  engine.ProcCds = out;
  engine.ProcDef = def;
  CdsTable table("Load");
  // Built in memory and saved whole: the old table stays as it is until the new one replaces it.
  engine.MakeTableVirt(table);
  for (const std::vector<std::string>& row : rows) {
    table.Append();
    for (int i = 1; i <= fields && i <= table.FieldCount(); ++i)
      table.SetString(i, row[static_cast<size_t>(i - 1)]);
    table.Post();
  }
  if (!table.SaveToFile(out)) {
    *error = "Nepodarilo se ulozit soubor: " + out;
    return false;
  }
  return true;
}

}  // namespace zorw
