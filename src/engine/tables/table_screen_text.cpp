/*
 * Turns an open table into fixed-width text and searches it, reading cells by record and column
 * number. The grid text takes its column widths from one pass over the fields, then pads names and
 * values to them. Both finds scan forward from the record after the current one and do not wrap
 * round to the start.
 */
#include "tables/table_screen_text.h"

#include <algorithm>

#include "common/text_helpers.h"

namespace zorw {
namespace {

// A value longer than `width` is not cut, so it pushes the rest of its line to the right.
void PadTo(std::string& line, const std::string& value, int width) {
  line += value;
  if (static_cast<int>(value.size()) < width) line.append(static_cast<size_t>(width) - value.size(), ' ');
}

}  // namespace

int DisplayWidth(const FieldDef& field) {
  return std::max(static_cast<int>(TrimRight(field.name).size()), field.size);
}

std::vector<int> DisplayWidths(const CdsTable& table) {
  std::vector<int> widths;
  widths.reserve(static_cast<size_t>(table.FieldCount()));
  for (const FieldDef& f : table.Fields()) widths.push_back(DisplayWidth(f));
  return widths;
}

std::string GridClipboardText(const CdsTable& table) {
  std::vector<int> all(static_cast<size_t>(table.RecordCount()));
  for (int r = 1; r <= table.RecordCount(); ++r) all[static_cast<size_t>(r) - 1] = r;
  return GridClipboardText(table, all);
}

std::string GridClipboardText(const CdsTable& table, const std::vector<int>& rec_nos) {
  const std::vector<int> widths = DisplayWidths(table);
  const int fields = table.FieldCount();
  std::string out;
  std::string line;
  for (int n = 1; n <= fields; ++n) PadTo(line, Trim(table.Field(n).name), widths[n - 1] + 1);
  // The trimmed name is shorter than its padded width, so this drops a padding space. Record lines
  // keep theirs.
  if (!line.empty()) line.pop_back();
  out += line + "\r\n\r\n";
  for (int r : rec_nos) {
    line.clear();
    for (int n = 1; n <= fields; ++n) PadTo(line, table.AsStringAt(r, n), widths[n - 1] + 1);
    out += line + "\r\n";
  }
  return out;
}

std::string KeyText(const std::string& text) {
  return TrimLeft(UpperCz(text));
}

int FindByKey(const CdsTable& table, int column, const std::string& search, int current) {
  const std::string key = KeyText(search);
  if (key.empty() || column < 1 || column > table.FieldCount()) return 0;
  for (int r = std::max(current, 0) + 1; r <= table.RecordCount(); ++r) {
    const std::string value = KeyText(table.AsStringAt(r, column));
    // A value shorter than the key cannot match, since compare then sees unequal lengths.
    if (value.compare(0, key.size(), key) == 0) return r;
  }
  return 0;
}

TextHit FindByString(const CdsTable& table, const std::string& search, int current) {
  // Not trimmed, unlike the key: leading spaces in the search text must match too.
  const std::string text = UpperCz(search);
  if (text.empty() || table.IsEmpty()) return {};
  for (int r = std::max(current, 0) + 1; r <= table.RecordCount(); ++r) {
    for (int n = 1; n <= table.FieldCount(); ++n) {
      if (UpperCz(table.AsStringAt(r, n)).find(text) != std::string::npos) return {r, n};
    }
  }
  return {};
}

std::string CdsScrCopyName(const std::string& table_file) {
  const size_t slash = table_file.find_last_of("\\/");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Searching from `start` skips dots in directories: `a.b\tab.x.cds` gives
  // `a.b\tab_CdsScr.x.cds`.
  const size_t dot = table_file.find('.', start);
  if (dot == std::string::npos) return table_file + "_CdsScr";
  return table_file.substr(0, dot) + "_CdsScr" + table_file.substr(dot);
}

}  // namespace zorw
