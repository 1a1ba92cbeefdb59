// A table file (table_file.h) read record by record and only in the fields a reader asks for, so
// that operations over large tables hold neither the whole table nor the fields they do not use.
// The schema is checked as ReadTableFile checks it; the values of the chosen fields are checked and
// given in the compact form of table_record.h (text as Windows-1250, cut to its field size). Values
// of fields that are not chosen are not read, so a damaged value there goes unnoticed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_file.h"

namespace zorw {

// Tables from this many records are read in two halves at once, by two scans of the same file, by
// the operations that can join the halves in record order.
inline constexpr size_t kScanHalvesFrom = 100000;

class TableScan {
 public:
  TableScan();
  ~TableScan();
  TableScan(const TableScan&) = delete;
  TableScan& operator=(const TableScan&) = delete;

  // Opens the file and reads its schema; `error` gets the system error code of a failed read. The
  // scan reads inside one read transaction from here until it is destroyed or opened again, so it
  // sees one version of the file; a save in place into the file waits for it meanwhile.
  TableFileStatus Open(const std::string& path, int* error = nullptr);
  // The fields and key names of the open file (as TableContent holds them).
  const std::vector<FieldDef>& Fields() const;
  const std::string& Index() const;

  // The highest record number, an upper bound of the record count for reserving memory (0 for none).
  size_t RecordCountHint() const;

  // The exact record count (from the record tree's interior pages and the header of each leaf where
  // the pages can be read here, else SQLite's count; not the values); 0 with `status` set when it
  // cannot be read.
  size_t RecordCount(TableFileStatus* status) const;

  // Starts reading the records in their order, `fields` of each (1-based numbers; each at most the
  // field count). Damaged when the records cannot be read.
  TableFileStatus Start(const std::vector<int>& fields);
  // The same for the records numbered after `after` up to `upto` only (a part of the table that one
  // of several scans of the same file reads); `after` INT64_MIN takes them from the first record,
  // numbered INT64_MIN too.
  TableFileStatus Start(const std::vector<int>& fields, int64_t after, int64_t upto);
  // True when both scans read one and the same version of one file: it was not replaced while either
  // was opened and no change was committed between their opens.
  bool SameFileAs(const TableScan& other) const;
  // The next record: true with `cells` (one value per chosen field, valid until the next call);
  // false at the end or on a failure, which Status() then tells.
  bool Next(std::vector<std::string_view>& cells);
  // The stored key (rec) of the record Next gave last, for saving changes in place.
  int64_t Key() const;
  TableFileStatus Status() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace zorw
