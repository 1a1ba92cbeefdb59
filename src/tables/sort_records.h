// Whole-table access for the engine's file-to-file operations (sort, summation, reduction): a table
// file read into its compact records and written back from them, with the messages a table shows
// when it is opened read-only or saved, and each record split into its values in one pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"
#include "tables/table_file.h"

namespace zorw {

// Reads a table file as ReadTableFile does (the same checks and statuses), passing each row's text
// straight into the record when it is ASCII; a table with fields other than text, or any file the
// checks do not accept outright, is left to ReadTableFile itself.
TableFileStatus ReadTableBulk(const std::string& path, TableContent& out, int* error = nullptr);
// Reads the table file `path` whole (through ReadTableBulk), as a read-only table is opened; false
// after its message.
bool LoadTableContent(const std::string& path, TableContent& content);
// Writes a whole table to `path` as WriteTableFile does (same file, same temporary name and
// atomic rename, error codes), binding each record's values in one pass without copying ASCII text:
// the engine's large results. Error code (0 = done).
int WriteTableBulk(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                   const std::vector<std::string>& records, bool sync);
// Writes a whole table to `path` as a table is saved (through WriteTableBulk); false after its message.
bool SaveTableContent(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                      const std::vector<std::string>& records);
// The values of a compact record (table_record.h), `fields` of them (missing ones empty).
void SplitCells(const std::string& rec, int fields, std::vector<std::string_view>& cells);

}  // namespace zorw
