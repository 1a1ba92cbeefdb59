// Whole-table access for the engine's file-to-file operations (sort, summation, reduction): a table
// file read into its compact records and written back from them (table_file.h), with the messages a
// table shows when it is opened read-only or saved.
#pragma once

#include <string>
#include <vector>

#include "tables/table.h"
#include "tables/table_file.h"
#include "tables/table_scan.h"

namespace zorw {

// Reads the table file `path` whole, as a read-only table is opened; false after its message.
bool LoadTableContent(const std::string& path, TableContent& content);
// Opens the table file `path` for a scan of its records, as a read-only table is opened; false after
// its message.
bool OpenTableScan(const std::string& path, TableScan& scan);
// After the records of a scan of `path` ran out: true when they were all read, otherwise false after
// the file's message.
bool ScanFinished(const std::string& path, const TableScan& scan);
// Writes a whole table to `path` as a table is saved; false after its message.
bool SaveTableContent(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                      RecordList records);
// The same for records given one at a time (WriteTableCells).
bool SaveTableCells(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                    size_t count, const CellSource& source);

}  // namespace zorw
