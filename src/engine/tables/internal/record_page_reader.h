// The records of a table file read straight from the b-tree pages of its `records` table, through
// SQLite's own handle of the open file and under the read transaction its connection holds, instead
// of a statement step and a call per value. A commit cannot change the file while that transaction
// lasts (rollback journal: a writer needs every reader gone), so the pages on disk are the committed
// state. Only a file whose records table is declared exactly as this system creates it is taken;
// SQLite reads any other. Every page, cell and record is checked before it is used: a damaged file
// gives Damaged, never a read outside what was read in.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/internal/table_sql.h"
#include "tables/table.h"
#include "tables/table_file.h"

namespace zorw::table_sql {

class RecordPageReader {
 public:
  // Takes the records table of `db`'s main file, declared with `field_count` fields, when it can be
  // read here: `db` is in a read transaction with a rollback journal (so the file holds every
  // committed page), the file is UTF-8 and its pages can be read through its handle. False when it cannot
  // (SQLite reads it then). `db` must stay in that transaction while the reader is used.
  bool Open(sqlite3* db, size_t field_count);
  // Starts reading at the first record numbered after `after`, to stop after `upto`; `after`
  // INT64_MIN starts at the first record, whatever its number (INT64_MIN too).
  TableFileStatus Start(int64_t after, int64_t upto);
  // The number of records, as SQLite's count gives it (the cells of every leaf), read from the
  // interior pages and the header of each leaf only, so that a large table is counted without reading
  // its records. Ends a read begun by Start. Damaged (`count` 0) for a tree that is not whole.
  TableFileStatus Count(uint64_t* count);
  // Moves to the next record: false at the end or when the file is damaged (Status()).
  bool Next();
  // The record number (rec) of the current record.
  int64_t Key() const { return key_; }
  // Field `col` (1-based) of the current record in the compact form of field `f`, as DecodeRowValue
  // gives it: a view into the record or into `buffer`, valid until either changes. False for a value
  // the kind cannot hold; the status then says Damaged.
  bool Value(int col, const FieldDef& f, std::string& buffer, std::string_view* out);
  TableFileStatus Status() const { return status_; }

 private:
  struct Level {  // an interior page on the way down and the child taken there
    std::vector<uint8_t> page;
    size_t start = 0;  // where its page header starts (100 on page 1)
    int cell = 0;      // the child taken: cell's left child, or the right-most child at cells
    int cells = 0;
  };

  bool ReadPage(uint32_t number, std::vector<uint8_t>& page);
  bool ReadBytes(uint32_t number, size_t offset, uint8_t* bytes, size_t size);
  bool Descend(uint32_t number, bool seek);
  bool ChildOf(const Level& level, uint32_t* child);
  bool NextLeaf();
  bool LoadCell(size_t offset);
  bool LoadPayload();
  bool ParseHeader(size_t columns);
  bool RealText(double x);
  bool Fail(TableFileStatus status = TableFileStatus::Damaged);

  sqlite3* db_ = nullptr;
  sqlite3_file* file_ = nullptr;
  Stmt real_text_;  // SQLite's text of a real number stored in a text field
  size_t field_count_ = 0;
  uint32_t page_size_ = 0, usable_ = 0, page_count_ = 0, root_ = 0;
  uint64_t lock_page_ = 0;  // the page of SQLite's lock bytes, never part of a tree
  uint64_t max_value_ = 0;  // the connection's length limit: a longer text or blob is refused
  TableFileStatus status_ = TableFileStatus::Ok;
  int64_t after_ = 0, upto_ = 0;
  bool started_ = false, any_ = false;  // any_: a record was met since Start (key_ is its number)
  bool from_first_ = false;             // Start was asked for every record from the first
  std::vector<Level> levels_;
  std::vector<uint8_t> leaf_, spare_;  // spare_: the page read last before it is kept, for reuse
  int leaf_cell_ = 0, leaf_cells_ = 0;
  size_t leaf_start_ = 0;  // where the leaf's page header starts (100 on page 1)
  // The current record: its number, its payload (in the leaf or assembled with its overflow) and
  // the serial type and offset of each column read so far.
  int64_t key_ = 0;
  const uint8_t* local_ = nullptr;  // the part of the payload in the leaf
  uint64_t local_size_ = 0;
  uint32_t first_overflow_ = 0;
  const uint8_t* payload_ = nullptr;
  uint64_t payload_size_ = 0;
  std::vector<uint8_t> assembled_, overflow_page_;
  size_t header_end_ = 0, header_pos_ = 0;
  uint64_t body_pos_ = 0;
  std::vector<uint64_t> types_, offsets_;  // one per column of the table, parsed_ of them read
  size_t parsed_ = 0;
  std::string number_text_;
};

}  // namespace zorw::table_sql
