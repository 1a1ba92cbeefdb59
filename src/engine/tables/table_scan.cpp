#include "tables/table_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/drives.h"
#include "tables/internal/record_page_reader.h"
#include "tables/internal/table_sql.h"

namespace zorw {

using table_sql::ReadFailureStatus;

namespace {

// The file change counter of the SQLite header (bytes 24..27), read through the connection's own
// handle of the file inside its read transaction (opening the file anew and closing it would drop
// the locks of every connection of this process). Only a file in rollback-journal form counts every
// commit there; nullopt for any other or when it cannot be read.
std::optional<uint32_t> ChangeCounter(sqlite3* db) {
  unsigned char header[100];
  if (!table_sql::ReadFileHeader(db, header) || header[18] != 1 || header[19] != 1) return std::nullopt;
  const unsigned char* bytes = header + 24;
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

}  // namespace

struct TableScan::State {
  table_sql::Db db;
  sqlite3_stmt* rows = nullptr;
  table_sql::RecordPageReader pages;  // reads the records when the file allows, instead of `rows`
  bool from_pages = false;
  TableContent schema;
  std::vector<int> chosen;
  std::vector<std::string> buffers;  // one per chosen field, for values that are not views
  TableFileStatus status = TableFileStatus::NotFound;
  // The file's device and inode, when they were the same before and after it was opened, and the
  // version of its content this scan reads.
  bool identified = false;
  dev_t device = 0;
  ino_t inode = 0;
  uint32_t version = 0;
  int64_t key = 0;  // the stored key of the record Next gave last

  void Finish() {
    sqlite3_finalize(rows);
    rows = nullptr;
  }
  ~State() { Finish(); }
};

TableScan::TableScan() : s_(std::make_unique<State>()) {}
TableScan::~TableScan() = default;

TableFileStatus TableScan::Open(const std::string& path, int* error) {
  s_ = std::make_unique<State>();
  const std::optional<std::string> host = HostPath(path);
  struct stat before, after;
  const bool stat_before = host && stat(host->c_str(), &before) == 0;
  // The read transaction begun here lasts as long as the scan: every record comes from one version.
  s_->status = table_sql::BeginRead(path, s_->db, error);
  if (s_->status == TableFileStatus::Ok) s_->status = table_sql::ReadSchema(s_->db.get(), s_->schema);
  if (s_->status != TableFileStatus::Ok) {
    s_->db.reset();
    return s_->status;
  }
  s_->from_pages = s_->pages.Open(s_->db.get(), s_->schema.fields.size());
  // The schema read holds the file's read lock from here on, so the counter read now is the
  // version this scan sees.
  const std::optional<uint32_t> version = stat_before ? ChangeCounter(s_->db.get()) : std::nullopt;
  if (version && stat(host->c_str(), &after) == 0 && before.st_dev == after.st_dev &&
      before.st_ino == after.st_ino) {
    s_->identified = true;
    s_->device = after.st_dev;
    s_->inode = after.st_ino;
    s_->version = *version;
  }
  return s_->status;
}

bool TableScan::SameFileAs(const TableScan& other) const {
  return s_->identified && other.s_->identified && s_->device == other.s_->device &&
         s_->inode == other.s_->inode && s_->version == other.s_->version;
}

const std::vector<FieldDef>& TableScan::Fields() const {
  return s_->schema.fields;
}

const std::string& TableScan::Index() const {
  return s_->schema.index;
}

size_t TableScan::RecordCountHint() const {
  if (!s_->db) return 0;
  sqlite3_stmt* st = nullptr;
  int64_t count = 0;
  if (sqlite3_prepare_v2(s_->db.get(), "SELECT max(rec) FROM records", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    count = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  // A damaged or sparse numbering must not make a reader reserve without bound.
  return static_cast<size_t>(std::clamp<int64_t>(count, 0, 10'000'000));
}

size_t TableScan::RecordCount(TableFileStatus* status) const {
  if (!s_->db) {
    *status = s_->status;
    return 0;
  }
  if (s_->from_pages) {
    // From the tree's pages: the interior pages and each leaf's header, not the records.
    uint64_t count = 0;
    *status = s_->pages.Count(&count);
    return *status == TableFileStatus::Ok ? static_cast<size_t>(count) : 0;
  }
  sqlite3_stmt* st = nullptr;
  int64_t count = 0;
  int rc = sqlite3_prepare_v2(s_->db.get(), "SELECT count(*) FROM records", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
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
  return Start(fields, INT64_MIN, INT64_MAX);
}

TableFileStatus TableScan::Start(const std::vector<int>& fields, int64_t after, int64_t upto) {
  if (!s_->db) return s_->status;
  s_->Finish();
  const int count = static_cast<int>(s_->schema.fields.size());
  for (int f : fields) {
    if (f < 1 || f > count) return s_->status = TableFileStatus::Damaged;
  }
  s_->chosen = fields;
  s_->buffers.assign(fields.size(), std::string());
  if (s_->from_pages) return s_->status = s_->pages.Start(after, upto);
  std::string sql = "SELECT rec";
  for (int f : fields) sql += ", f" + std::to_string(f);
  // From the first record when `after` is the least number: record number INT64_MIN is read too.
  sql += after == INT64_MIN ? " FROM records WHERE rec >= ?1" : " FROM records WHERE rec > ?1";
  sql += " AND rec <= ?2 ORDER BY rec";
  if (sqlite3_prepare_v2(s_->db.get(), sql.c_str(), static_cast<int>(sql.size()), &s_->rows, nullptr) !=
      SQLITE_OK) {
    const int err = sqlite3_errcode(s_->db.get());
    s_->Finish();
    return s_->status = err == SQLITE_ERROR ? TableFileStatus::Damaged : ReadFailureStatus(err);
  }
  sqlite3_bind_int64(s_->rows, 1, after);
  sqlite3_bind_int64(s_->rows, 2, upto);
  return s_->status = TableFileStatus::Ok;
}

bool TableScan::Next(std::vector<std::string_view>& cells) {
  if (s_->from_pages) {
    table_sql::RecordPageReader& pages = s_->pages;
    if (s_->status != TableFileStatus::Ok || !pages.Next()) {
      if (s_->status == TableFileStatus::Ok) s_->status = pages.Status();
      return false;
    }
    s_->key = pages.Key();
    const size_t n = s_->chosen.size();
    cells.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const int col = s_->chosen[i];
      if (!pages.Value(col, s_->schema.fields[static_cast<size_t>(col) - 1], s_->buffers[i], &cells[i])) {
        s_->status = pages.Status();
        return false;
      }
    }
    return true;
  }
  if (s_->rows == nullptr || s_->status != TableFileStatus::Ok) return false;
  const int rc = sqlite3_step(s_->rows);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) s_->status = ReadFailureStatus(rc);
    s_->Finish();
    return false;
  }
  s_->key = sqlite3_column_int64(s_->rows, 0);
  const size_t n = s_->chosen.size();
  cells.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const FieldDef& f = s_->schema.fields[static_cast<size_t>(s_->chosen[i]) - 1];
    if (!table_sql::DecodeStoredValue(s_->rows, static_cast<int>(i) + 1, f, s_->buffers[i], &cells[i])) {
      s_->status = TableFileStatus::Damaged;
      s_->Finish();
      return false;
    }
  }
  return true;
}

int64_t TableScan::Key() const {
  return s_->key;
}

TableFileStatus TableScan::Status() const {
  return s_->status;
}

}  // namespace zorw
