// A table file read a few rows at a time or changed a few rows in place, without loading the whole
// table: the store behind document saves and behind table saves that changed only some records.
// Queries and changes go through SQLite with the file's own locking; a change is one transaction with
// a rollback journal and full sync, so a failed or killed change leaves the file as it was before.
// Nothing here takes the table's writer lock: whoever changes a file holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tables/table_file.h"

namespace zorw {

// The changes of one save. Removals come first, then rewrites, then the appended rows, which get
// keys after the highest one in the file (so they follow every other row, in their order).
struct TableChanges {
  std::vector<int64_t> removed;                            // keys (rec) of rows to remove
  std::vector<std::vector<std::string>> removed_where;     // rows whose leading fields hold these texts
  std::vector<std::pair<int64_t, std::string>> rewritten;  // key and new compact record
  std::vector<std::string> appended;                       // compact records
  bool Empty() const {
    return removed.empty() && removed_where.empty() && rewritten.empty() && appended.empty();
  }
};

// What the file system shows of a file: equal stamps mean the file was not replaced or written in
// between (a whole-file write renames a new file over it; a change in place moves its time).
struct TableFileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = -1, mtime_ns = 0;
  bool Valid() const { return size >= 0; }
  bool operator==(const TableFileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && mtime_ns == o.mtime_ns;
  }
  // One line of text ("" for a missing file) and back (an invalid stamp for anything else).
  std::string Text() const;
  static TableFileStamp FromText(const std::string& text);
};
// The stamp of the file `path` (system or host path); invalid when it does not exist.
TableFileStamp StampOf(const std::string& path);

class TableRows {
 public:
  TableRows();
  ~TableRows();
  TableRows(const TableRows&) = delete;
  TableRows& operator=(const TableRows&) = delete;

  // Opens the table file `path` (system or host path) and checks that it is a table file of this
  // version (the checks of ReadTableFile except the values of rows not read). `writable`: for Apply
  // and EnsureLeadIndex. `error` gets a system error code. A hot journal is rolled back first.
  TableFileStatus Open(const std::string& path, bool writable, int* error = nullptr);
  void Close();
  bool IsOpen() const;
  const std::vector<FieldDef>& Fields() const;
  const std::string& Index() const;

  // The rows whose fields 1..lead.size() hold the texts `lead` (an empty text matches an empty
  // value), in record order: their compact records and, when asked, their keys. Damaged for a
  // stored value its field cannot hold.
  TableFileStatus Find(const std::vector<std::string>& lead, std::vector<std::string>* records,
                       std::vector<int64_t>* keys = nullptr);
  // The highest text of text field `field` in those rows that lies above `above` and, unless `below`
  // is empty, below `below` (both ASCII), in the byte order of the texts; `highest` keeps its value
  // when there is none. Read through the index, a few rows whatever the table's size.
  TableFileStatus Highest(const std::vector<std::string>& lead, int field, const std::string& above,
                          const std::string& below, std::string* highest);
  // The number of rows of the table.
  TableFileStatus Count(int64_t* count);

  // Applies `changes` in one transaction. A key to remove or rewrite that the file does not hold
  // fails the whole change. `appended_keys` gets the keys given to the appended rows. Error code
  // (0 = done; otherwise the file is as before).
  int Apply(const TableChanges& changes, std::vector<int64_t>* appended_keys = nullptr);
  // Makes the index records_lead over fields 1..n unless the file has an index of that name.
  // Error code.
  int EnsureLeadIndex(int n);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zorw
