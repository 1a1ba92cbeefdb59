// The table screen's text rules over an open table, kept free of any window: the display width of a
// column, the text the grid puts on the system clipboard, the find by key and by string (both start
// after the current record), and the name of the binary copy written by Ctrl+F2.
// Texts are Windows-1250; record numbers are 1-based (0: none).
#pragma once

#include <string>
#include <vector>

#include "tables/table.h"

namespace zorw {

// The larger of the length of the column's name (trailing spaces removed) and the column's size.
int DisplayWidth(const FieldDef& field);
std::vector<int> DisplayWidths(const CdsTable& table);

// The column names (trimmed), each padded to its display width + 1, the line's last character
// removed; an empty line; then one line per record, each value padded to its display width + 1.
// Lines end with CR LF. The current record is not moved.
std::string GridClipboardText(const CdsTable& table);
// The same over the given records only, in the order given.
std::string GridClipboardText(const CdsTable& table, const std::vector<int>& rec_nos);
// The form both finds compare in: upper-cased (UpperCz), and for the key also leading spaces removed.
std::string KeyText(const std::string& text);

// Find by key: from the record after `current`, the first record whose column `column` (upper-cased,
// leading spaces removed) begins with `search` (upper-cased, leading spaces removed). 0 when none or
// when the search text is empty.
int FindByKey(const CdsTable& table, int column, const std::string& search, int current);

struct TextHit {
  int rec_no = 0;  // 0: not found
  int column = 0;
};
// Find by string: from the record after `current`, the first record and column whose upper-cased
// value contains `search` upper-cased. Not found for an empty table or search text.
TextHit FindByString(const CdsTable& table, const std::string& search, int current);

// The table file name with "_CdsScr" inserted before the first dot of its file name (never of a
// directory name); appended when the file name has no dot.
std::string CdsScrCopyName(const std::string& table_file);

}  // namespace zorw
