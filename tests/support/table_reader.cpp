/*
 * Opens the table read-only and walks it from the first record to the last, taking fields 1 to
 * FieldCount as text; a table without records gives the same empty result as one that does not
 * open.
 */
#include "support/table_reader.h"

#include "tables/table.h"

namespace zorw::testing {

std::vector<Row> ReadTable(const std::string& path) {
  std::vector<Row> rows;
  CdsTable table("Test");
  table.SetFileName(path);
  table.SetReadOnly(true);
  if (!table.Open()) return rows;
  for (table.First(); !table.Eof(); table.Next()) {
    Row row;
    for (int n = 1; n <= table.FieldCount(); ++n) row.push_back(table.AsString(n));
    rows.push_back(row);
  }
  table.Close();
  return rows;
}

}  // namespace zorw::testing
