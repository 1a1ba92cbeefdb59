/*
 * Turns a table and its Def into one xlsx::Sheet and writes that as a workbook. BuildTableSheet
 * first settles a style and a header cell for each column, then walks the records and decides
 * value by value between number and text. ExportTableToXlsx calls the writer only once the sheet
 * is complete, so a refused table leaves the output file alone. Table text is tested and trimmed
 * in Windows-1250 and converted to UTF-8 as it enters a cell.
 */
#include "xlsx/table_export.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "tables/def_file.h"
#include "tables/table.h"
#include "xlsx/xlsx_writer.h"

namespace zorw {
namespace {

// Two decimals and width 7 build "0,00", then pad it to "###0,00".
std::string DecimalsFormat(int decimals, int width) {
  std::string f = "0";
  if (decimals > 0) f += "," + std::string(decimals, '0');
  return PadLeftWith(f, width, '#');
}

// A plain decimal number: optional sign, digits, at most one point, at least one digit.
std::optional<double> PlainNumber(const std::string& text) {
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  int digits = 0, points = 0;
  for (size_t k = i; k < text.size(); ++k) {
    if (std::isdigit(static_cast<unsigned char>(text[k]))) {
      ++digits;
    } else if (text[k] == '.' && ++points == 1) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  double v = 0;
  // from_chars takes a leading minus but no plus, so a plus is stepped over. The digit check above
  // has already refused empty text, which keeps text[0] valid.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(begin, text.data() + text.size(), v);
  if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsDigitChar(const std::string& s) {
  return s.size() == 1 && s[0] >= '0' && s[0] <= '9';
}

}  // namespace

std::string ExcelFileFor(const std::string& table_file) {
  const std::string name = NamePart(table_file);
  // Without a dot, find gives npos and substr keeps the whole name.
  return "C:\\A_Run\\Work\\" + name.substr(0, name.find('.')) + ".xlsx";
}

std::string ExcelNumberFormat(const std::string& type, const std::string& check_mode, int width) {
  std::string format;
  // A negative width would turn into a huge count in the string constructor, hence the max.
  if (type == "LN" || type == "PN" || type == "R2") format = std::string(std::max(0, width), '0');
  if (!type.empty() && type[0] == 'N') {
    const int d = type.size() > 1 && type[1] >= '0' && type[1] <= '9' ? type[1] - '0' : 0;
    format = DecimalsFormat(d, width);
  }
  // Comes last so that it replaces the type's format: "N2" with check mode "3" and width 7 ends as
  // "##0,000".
  if (IsDigitChar(check_mode)) format = DecimalsFormat(check_mode[0] - '0', width);
  return format;
}

std::optional<xlsx::Sheet> BuildTableSheet(const std::string& table_file, const std::string& def_file,
                                           const ReportFont& font, int limit,
                                           const std::function<void(int)>& progress) {
  DefInfo def;
  if (!ReadDefInto(def_file, def)) return std::nullopt;
  CdsTable table("CdsExcel");
  table.SetFileName(table_file);
  table.SetReadOnly(true);
  if (!table.Open()) return std::nullopt;
  if (table.RecordCount() >= limit) {
    WarnBox("Tabulka ma priliz mnoho radku ! Operaci nelze provest.\rPocet radku tabulky " + table_file +
            ":" + IntText(table.RecordCount(), 10));
    table.Close();
    return std::nullopt;
  }

  xlsx::Sheet sheet;
  const int columns = table.FieldCount();
  // Table fields and Def entries are both counted from 1. A table may have more fields than its
  // Def; the extra ones get a blank type and mode, so they have no number format and their values
  // stay text.
  auto type_of = [&](int j) { return j <= def.FieldCount ? def.TMS[j] : std::string("  "); };
  auto mode_of = [&](int j) { return j <= def.FieldCount ? def.SP[j] : std::string(" "); };
  sheet.rows.resize(2);
  for (int j = 1; j <= columns; ++j) {
    const FieldDef& field = table.Field(j);
    const std::string name = Trim(field.name);
    // The table's own size wins, and the Def's width stands in when that is 0. The number format
    // uses this size, while the column width also makes room for the heading.
    const int size = field.size > 0 ? field.size : (j <= def.FieldCount ? def.Width[j] : 0);
    const int width = std::max(size, static_cast<int>(TrimRight(field.name).size()));
    const std::string type = type_of(j);
    xlsx::Column column;
    column.width = width + 3;
    column.style.font_name = Cp1250ToUtf8(font.Name);
    column.style.font_size = font.Size;
    column.style.color = font.Color == kNoColor ? 0 : font.Color;
    column.style.bold = (font.Style & kFontBold) != 0;
    column.style.italic = (font.Style & kFontItalic) != 0;
    column.style.num_format = ExcelNumberFormat(type, mode_of(j), size);
    column.style.right = !type.empty() && (type[0] == 'N' || type[0] == 'L');
    sheet.columns.push_back(column);
    sheet.rows[0].push_back(name.empty() ? xlsx::Cell{}
                                         : xlsx::Cell{xlsx::Cell::Kind::Text, Cp1250ToUtf8(name), 0, ""});
  }

  const int count = table.RecordCount();
  int done = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<xlsx::Cell> row;
    for (int j = 1; j <= columns; ++j) {
      std::string text = table.AsString(j);
      const std::string type = type_of(j);
      const std::string mode = mode_of(j);
      xlsx::Cell cell;
      if (type == "PM" && !text.empty() && IsCharsText(text, ' '))
        cell.num_format = std::string(text.size(), '#');
      const bool numeric = (!type.empty() && type[0] == 'N') || IsDigitChar(mode);
      // Must run before PlainNumber, which accepts a point as the decimal separator and refuses
      // spaces.
      if (numeric) text = DotNoSpace(text);
      // Mode "U" puts the trimmed value in quotes, and a blank value becomes an empty cell. The
      // test below keeps such values text even in an "N" column.
      if (mode == "U") text = IsBlank(text) ? "" : "\"" + Trim(text) + "\"";
      if (numeric && mode != "U") {
        if (const std::optional<double> v = PlainNumber(text)) {
          cell.kind = xlsx::Cell::Kind::Number;
          cell.number = *v;
          char buf[32];
          // Gives the shortest text that reads back as the same double, so "7.50" is stored as
          // "7.5".
          const auto r = std::to_chars(buf, buf + sizeof buf, *v);
          cell.text.assign(buf, r.ptr);
        }
      }
      // Also catches values of numeric columns that did not parse; they are kept as text, not
      // dropped.
      if (cell.kind == xlsx::Cell::Kind::Empty && !text.empty()) {
        cell.kind = xlsx::Cell::Kind::Text;
        cell.text = Cp1250ToUtf8(text);
      }
      // Empty cells are pushed too, so a cell's index in the row matches its column.
      row.push_back(std::move(cell));
    }
    sheet.rows.push_back(std::move(row));
    // Widened to 64 bits because a caller may pass a large limit; record 1 of 3 reports 33.
    if (progress && count > 0) progress(static_cast<int>(static_cast<int64_t>(++done) * 100 / count));
  }
  table.Close();
  return sheet;
}

bool ExportTableToXlsx(const std::string& table_file, const std::string& def_file,
                       const std::string& out_file, const ReportFont& font, int limit,
                       const std::function<void(int)>& progress) {
  const std::optional<xlsx::Sheet> sheet = BuildTableSheet(table_file, def_file, font, limit, progress);
  if (!sheet) return false;
  const std::optional<std::string> host = HostPath(out_file);
  if (!host || !xlsx::WriteXlsx(*sheet, *host, nullptr)) {
    WarnBox("Chyba -Soubor nelze vytvorit !\r" + ShownPath(out_file));
    return false;
  }
  return true;
}

}  // namespace zorw
