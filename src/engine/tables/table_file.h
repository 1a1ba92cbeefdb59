// The table file (.Cds): a self-contained SQLite 3 database that other tools can read.
//   meta(key TEXT PRIMARY KEY, value TEXT): format = zorw-table, version = 1, index = "A;B"
//   fields(pos INTEGER PRIMARY KEY, name, kind, size, required): pos 1..n
//   records(rec INTEGER PRIMARY KEY, f1, ..., fn): record order is rec ascending; text as UTF-8,
//     real REAL, integer kinds INTEGER, logical 0/1, date TEXT YYYY-MM-DD, NULL for empty. The rec
//     values need not be consecutive (rows removed in place leave gaps).
//   Plain indexes over records columns may exist (records_lead over f1..fk, made by the row store
//     to find a document's rows); they only speed up finding rows. Readers ignore them, in-place
//     changes keep them current, a copy of the file keeps them and a whole-file write leaves them out.
//   The page size is SQLite's own: 64 KiB for tables written whole with 20,000 records or more, the
//     default below that. Readers need not care.
// Two ways of saving. A whole-file write (a new table, a table rebuilt by sorting, summing, loading
// or a conversion) writes a new file beside the old one, syncs it and renames it over the old one;
// from 20,000 records on, its records are laid straight into SQLite's b-tree pages (record_pages.h),
// the same values in the same encoding an insert would store, so that the file is one SQLite wrote in
// every respect readers see. The old file is never removed or emptied first: a failed or killed
// write leaves it byte for byte. The rename happens while the writer holds the old file's reserved
// lock through SQLite, so a transaction of another connection on the old file is waited for (its
// journal stays its own), a hot journal is rolled back into the old file first and a write-ahead log
// is checkpointed into it and switched off (refused while another connection keeps the log open): no
// journal, log or log index of the old file is ever left beside the new one.
// A save that changes a few rows (table_rows.h) applies them in place in one SQLite transaction with
// a rollback journal ("<file>-journal", full sync): while it runs, or after a writer was killed in
// it, that journal lies beside the file. A file another tool switched to a write-ahead log is read
// as SQLite reads it and switched back to a rollback journal by the next save in place.
// Every reader opens the file through SQLite with its locking and reads inside one read transaction,
// so that a commit in progress is waited for, a hot journal is rolled back before anything is read
// and every read sees one committed state. While a connection to a table file is open, nothing in
// the process opens or closes the file outside SQLite (closing any descriptor of a file drops all the
// process's POSIX locks on it): what a reader needs of the file's header it reads through SQLite's own
// handle, inside the transaction. A copy of the bare file bytes is only whole when no journal or log
// lies beside it. Inside its read transaction a reader takes the records straight from the pages of
// the records table when that table is declared exactly as above and the file is in rollback-journal
// form (record_page_reader.h); SQLite reads any other.
// No trigger or view ever runs on a connection to a table file (SQLite's trigger and view switches are
// off, its schema untrusted): a schema object another tool added can neither change rows behind a
// save nor compute what a reader sees.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"

namespace zorw {

inline constexpr const char* kTableFormat = "zorw-table";
inline constexpr int kTableVersion = 1;
// The name SQLite gives the rollback journal of an in-place save: the file's name + this.
inline constexpr const char* kJournalSuffix = "-journal";

struct TableContent {
  std::vector<FieldDef> fields;
  std::string index;                 // key field names joined by ";"
  std::vector<std::string> records;  // compact records (table_record.h)
  std::vector<int64_t> keys;         // the stored rec of each record (ReadTableFile)
};

enum class TableFileStatus { Ok, NotFound, ReadError, NotATable, Damaged, OtherVersion };

// Reads a table file whole. `error` gets the system error code of a failed read.
TableFileStatus ReadTableFile(const std::string& path, TableContent& out, int* error = nullptr);
// Reads a table from the bytes of a table file (nothing touches the disk).
TableFileStatus ParseTableBytes(const std::string& bytes, TableContent& out);
// Readers take the records of a table file straight from its pages where its records table is
// declared as this system creates it (true, the default); false sends every read through SQLite's
// statements, which tests compare with.
bool& ReadRecordsFromPages();
// The message shown for a file that could not be read (Windows-1250); empty for Ok.
std::string TableFileMessage(TableFileStatus status, const std::string& path, int error = 0);

// The records a writer takes: compact records held as strings or seen through views (which must stay
// valid while the writer runs). Cheap to copy; it holds neither.
class RecordList {
 public:
  RecordList(const std::vector<std::string>& records) : strings_(&records) {}     // NOLINT: implicit
  RecordList(const std::vector<std::string_view>& records) : views_(&records) {}  // NOLINT: implicit
  size_t size() const { return strings_ != nullptr ? strings_->size() : views_->size(); }
  std::string_view operator[](size_t i) const {
    return strings_ != nullptr ? std::string_view((*strings_)[i]) : (*views_)[i];
  }

 private:
  const std::vector<std::string>* strings_ = nullptr;
  const std::vector<std::string_view>* views_ = nullptr;
};

// Writes a whole table to `path` through a new file beside it renamed over the old one under the old
// file's SQLite lock (above); on any failure the old file is left as it was. The table's writer lock
// is the caller's to take. `sync` flushes the file before and the directory after the rename (shared
// data). Error code (0 = done; kErrSharingViolation while another connection keeps a write-ahead log
// of the old file open or holds its lock past every wait).
int WriteTableFile(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                   RecordList records, bool sync);
// The values of record `r` (0-based) of a write, one per field in the form of a compact record's cells
// (table_record.h), into `cells` (sized to the fields); they must stay valid until the next call.
using CellSource = std::function<void(size_t r, std::vector<std::string_view>& cells)>;
// WriteTableFile of `count` records whose values `source` gives one record at a time, in order: a table
// built as it is written, without its records held in memory.
int WriteTableCells(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                    size_t count, const CellSource& source, bool sync);

// Copies the table file `from` to `to` as it is committed (its indexes too), through a new file
// beside `to` renamed over it as a whole-file write does; synced unless `to` is a scratch path. The
// writer lock of `to` is the caller's to take. Error code.
int CopyTableFile(const std::string& from, const std::string& to);

// Removes the temporary files that writers of `path` killed during a save left beside it. Only the
// holder of the file's writer lock may call it (no other save of the file can be running).
void RemoveStaleTableTemps(const std::string& path);

// True for a file in the local work directory C:\A_Run\Work (scratch tables need no sync).
bool IsScratchPath(const std::string& path);

// The values of a compact record (table_record.h), `fields` of them (missing ones empty), found in
// one pass over the record: the writer's and the engine's way through whole tables.
void SplitCells(std::string_view rec, int fields, std::vector<std::string_view>& cells);

}  // namespace zorw
