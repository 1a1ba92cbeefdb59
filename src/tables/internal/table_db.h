// The reading side of the table file (table_file.h) for readers inside the table library that go
// through a table's rows themselves: opening the SQLite database of a table file read-only, checking
// and reading its schema, and decoding one stored value into the compact form of table_record.h.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "tables/table_file.h"

namespace zorw {

// Opens `path` read-only after the header check; on Ok `*db` is open and the caller closes it.
// `error` gets the system error code of a failed read.
TableFileStatus OpenTableDb(const std::string& path, sqlite3** db, int* error);
// Checks meta, fields and the records table (plain tables, format, version, rec as row key) and
// fills out.fields and out.index; out.records is left alone.
TableFileStatus ReadTableSchema(sqlite3* db, TableContent& out);
// The status a failed SQLite call stands for while reading.
TableFileStatus ReadFailureStatus(int rc);
// Value `col` of the current row of `s` as field `f` holds it in a compact record: a view into the
// row or into `buffer`, valid until either changes. False for a value the kind cannot hold.
bool DecodeStoredValue(sqlite3_stmt* s, int col, const FieldDef& f, std::string& buffer,
                       std::string_view* out);

}  // namespace zorw
