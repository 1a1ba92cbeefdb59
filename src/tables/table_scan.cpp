/*
 * Reads a table file's records forward, one at a time, without loading the whole table. Open
 * connects to the database and reads the schema, Start prepares a query for chosen fields and an
 * optional range of record numbers, and Next delivers one record per call until it returns false.
 * The outcome of the latest step is kept in the state, so Status has to be asked after the last
 * Next to tell the end of the data from a failure.
 */
#include "tables/table_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/drives.h"
#include "tables/internal/table_db.h"

namespace zorw {

struct TableScan::State {
  sqlite3* db = nullptr;
  sqlite3_stmt* rows = nullptr;
  TableContent schema;
  // Field numbers counted from 1, in the order the caller wants the cells.
  std::vector<int> chosen;
  std::vector<std::string> buffers;  // one per chosen field, for values that are not views
  TableFileStatus status = TableFileStatus::NotFound;
  // The file's device and inode, when they were the same before and after it was opened.
  bool identified = false;
  dev_t device = 0;
  ino_t inode = 0;

  void Finish() {
    sqlite3_finalize(rows);
    rows = nullptr;
  }
  // The statement is finalized before its connection is closed. Both SQLite calls accept null, so
  // a state that was never opened can be destroyed too.
  ~State() {
    Finish();
    sqlite3_close_v2(db);
  }
};

TableScan::TableScan() : s_(std::make_unique<State>()) {}
TableScan::~TableScan() = default;

TableFileStatus TableScan::Open(const std::string& path, int* error) {
  // A fresh state drops the previous connection and statement, so a scan can be reopened on
  // another file.
  s_ = std::make_unique<State>();
  const std::optional<std::string> host = HostPath(path);
  struct stat before, after;
  // The file is looked at before and after opening. If another file took over the path in between,
  // the two differ and the scan stays unidentified, as it is then unclear which of them was
  // opened.
  const bool stat_before = host && stat(host->c_str(), &before) == 0;
  s_->status = OpenTableDb(path, &s_->db, error);
  if (s_->status == TableFileStatus::Ok) s_->status = ReadTableSchema(s_->db, s_->schema);
  if (s_->status == TableFileStatus::Ok && stat_before && stat(host->c_str(), &after) == 0 &&
      before.st_dev == after.st_dev && before.st_ino == after.st_ino) {
    s_->identified = true;
    s_->device = after.st_dev;
    s_->inode = after.st_ino;
  }
  return s_->status;
}

// False means only that sameness is not established: a scan without an identity does not match
// even itself.
bool TableScan::SameFileAs(const TableScan& other) const {
  return s_->identified && other.s_->identified && s_->device == other.s_->device &&
         s_->inode == other.s_->inode;
}

const std::vector<FieldDef>& TableScan::Fields() const {
  return s_->schema.fields;
}

const std::string& TableScan::Index() const {
  return s_->schema.index;
}

// The highest record number stands in for the count. Records 1, 2 and 900 give 900, so it suits
// reserving memory, not counting. An empty table yields NULL, which reads as 0.
size_t TableScan::RecordCountHint() const {
  if (s_->db == nullptr) return 0;
  sqlite3_stmt* st = nullptr;
  int64_t count = 0;
  if (sqlite3_prepare_v2(s_->db, "SELECT max(rec) FROM records", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    count = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  // A damaged or sparse numbering must not make a reader reserve without bound.
  return static_cast<size_t>(std::clamp<int64_t>(count, 0, 10'000'000));
}

size_t TableScan::RecordCount(TableFileStatus* status) const {
  if (s_->db == nullptr) {
    *status = s_->status;
    return 0;
  }
  sqlite3_stmt* st = nullptr;
  int64_t count = 0;
  int rc = sqlite3_prepare_v2(s_->db, "SELECT count(*) FROM records", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  // A count query returns one row even for an empty table, so any other outcome is a read failure.
  if (rc == SQLITE_ROW) {
    count = sqlite3_column_int64(st, 0);
    *status = TableFileStatus::Ok;
  } else {
    *status = ReadFailureStatus(rc);
  }
  sqlite3_finalize(st);
  return static_cast<size_t>(std::max<int64_t>(count, 0));
}

TableFileStatus TableScan::Start(const std::vector<int>& fields) {
  // The lower bound is exclusive and the upper one inclusive: 100 and 200 deliver records 101 to
  // 200.
  return Start(fields, INT64_MIN, INT64_MAX);
}

TableFileStatus TableScan::Start(const std::vector<int>& fields, int64_t after, int64_t upto) {
  if (s_->db == nullptr) return s_->status;
  // A query still running from an earlier Start is dropped, so one scan can be started repeatedly.
  s_->Finish();
  const int count = static_cast<int>(s_->schema.fields.size());
  std::string sql = "SELECT rec";
  for (int f : fields) {
    if (f < 1 || f > count) return s_->status = TableFileStatus::Damaged;
    sql += ", f" + std::to_string(f);
  }
  sql += " FROM records WHERE rec > ?1 AND rec <= ?2 ORDER BY rec";
  if (sqlite3_prepare_v2(s_->db, sql.c_str(), static_cast<int>(sql.size()), &s_->rows, nullptr) !=
      SQLITE_OK) {
    // The error code is fetched before Finish, as later SQLite calls on the connection may replace
    // it.
    const int err = sqlite3_errcode(s_->db);
    s_->Finish();
    // A plain SQL error means the records table or a column named by the schema is not there, so
    // the file counts as damaged.
    return s_->status = err == SQLITE_ERROR ? TableFileStatus::Damaged : ReadFailureStatus(err);
  }
  sqlite3_bind_int64(s_->rows, 1, after);
  sqlite3_bind_int64(s_->rows, 2, upto);
  s_->chosen = fields;
  s_->buffers.assign(fields.size(), std::string());
  return s_->status = TableFileStatus::Ok;
}

bool TableScan::Next(std::vector<std::string_view>& cells) {
  // Finish clears the statement at the end or on a failure, so further calls keep returning false.
  if (s_->rows == nullptr || s_->status != TableFileStatus::Ok) return false;
  const int rc = sqlite3_step(s_->rows);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) s_->status = ReadFailureStatus(rc);
    s_->Finish();
    return false;
  }
  const size_t n = s_->chosen.size();
  // The cells may point into SQLite's row or into the buffers, so they hold only until the next
  // call of Next or Start; a caller that needs them longer must copy them.
  cells.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const FieldDef& f = s_->schema.fields[static_cast<size_t>(s_->chosen[i]) - 1];
    // Result column 0 is the record number, so the first chosen field is column 1.
    if (!DecodeStoredValue(s_->rows, static_cast<int>(i) + 1, f, s_->buffers[i], &cells[i])) {
      s_->status = TableFileStatus::Damaged;
      s_->Finish();
      return false;
    }
  }
  return true;
}

TableFileStatus TableScan::Status() const {
  return s_->status;
}

}  // namespace zorw
