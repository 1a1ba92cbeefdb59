#include "tables/sort_records.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "tables/table_record.h"

namespace zorw {

namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtCloser>;

std::atomic<unsigned> g_bulk_counter{0};

Stmt Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

bool Ascii(std::string_view v) {
  for (char c : v) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The table file's database: the same schema and values as table_file.h describes and
// WriteTableFile writes. Each record is split once; ASCII text is bound without conversion or copy.
int WriteRows(sqlite3* db, const std::vector<FieldDef>& fields, const std::string& index,
              const std::vector<std::string>& records) {
  int rc = SQLITE_OK;
  for (const char* sql :
       {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF", "PRAGMA locking_mode=EXCLUSIVE", "BEGIN",
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT)",
        "CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL, "
        "size INTEGER NOT NULL, required INTEGER NOT NULL DEFAULT 0)"}) {
    if ((rc = Exec(db, sql)) != SQLITE_OK) return rc;
  }
  std::string create = "CREATE TABLE records(rec INTEGER PRIMARY KEY";
  std::string insert = "INSERT INTO records VALUES(?1";
  for (size_t i = 1; i <= fields.size(); ++i) {
    create += ", f" + std::to_string(i);
    insert += ", ?" + std::to_string(i + 1);
  }
  if ((rc = Exec(db, create + ")")) != SQLITE_OK) return rc;

  Stmt meta = Prepare(db, "INSERT INTO meta VALUES(?1, ?2)");
  if (!meta) return sqlite3_errcode(db);
  const std::string index_utf8 = Cp1250ToUtf8(index), version = std::to_string(kTableVersion);
  const std::pair<const char*, std::string> rows[] = {
      {"format", kTableFormat}, {"version", version}, {"index", index_utf8}};
  for (const auto& [key, value] : rows) {
    sqlite3_reset(meta.get());
    sqlite3_bind_text(meta.get(), 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(meta.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if ((rc = sqlite3_step(meta.get())) != SQLITE_DONE) return rc;
  }
  Stmt field = Prepare(db, "INSERT INTO fields VALUES(?1, ?2, ?3, ?4, ?5)");
  if (!field) return sqlite3_errcode(db);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    const std::string name = Cp1250ToUtf8(f.name);
    sqlite3_reset(field.get());
    sqlite3_bind_int64(field.get(), 1, static_cast<int64_t>(i + 1));
    sqlite3_bind_text(field.get(), 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(field.get(), 3, FieldKindName(f.kind), -1, SQLITE_STATIC);
    sqlite3_bind_int64(field.get(), 4, f.size);
    sqlite3_bind_int64(field.get(), 5, f.required ? 1 : 0);
    if ((rc = sqlite3_step(field.get())) != SQLITE_DONE) return rc;
  }

  Stmt row = Prepare(db, insert + ")");
  if (!row) return sqlite3_errcode(db);
  sqlite3_stmt* s = row.get();
  const int n = static_cast<int>(fields.size());
  std::vector<std::string_view> cells;
  std::vector<std::string> converted(fields.size());  // live until the step: bound without a copy
  for (size_t r = 0; r < records.size(); ++r) {
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, static_cast<int64_t>(r + 1));
    SplitCells(records[r], n, cells);
    for (int i = 0; i < n; ++i) {
      const int col = i + 2;
      const std::string_view v = cells[static_cast<size_t>(i)];
      std::string& buffer = converted[static_cast<size_t>(i)];
      if (v.empty()) {
        sqlite3_bind_null(s, col);
        continue;
      }
      switch (fields[static_cast<size_t>(i)].kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
          if (Ascii(v)) {
            sqlite3_bind_text(s, col, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
          } else {
            buffer = Cp1250ToUtf8(v);
            sqlite3_bind_text(s, col, buffer.data(), static_cast<int>(buffer.size()), SQLITE_STATIC);
          }
          break;
        case FieldKind::Real:
          sqlite3_bind_double(s, col, record::DecodeReal(v));
          break;
        case FieldKind::Integer:
        case FieldKind::SmallInt:
        case FieldKind::Word:
          sqlite3_bind_int64(s, col, record::DecodeInt(v));
          break;
        case FieldKind::Boolean:
          sqlite3_bind_int64(s, col, v[0] != 0 ? 1 : 0);
          break;
        case FieldKind::Date: {
          const int32_t d = record::DecodeDate(v);
          char date[16];
          std::snprintf(date, sizeof date, "%04d-%02d-%02d", d / 10000 % 10000, d / 100 % 100, d % 100);
          buffer = date;
          sqlite3_bind_text(s, col, buffer.data(), static_cast<int>(buffer.size()), SQLITE_STATIC);
          break;
        }
      }
    }
    if ((rc = sqlite3_step(s)) != SQLITE_DONE) return rc;
  }
  return Exec(db, "COMMIT");
}

int SqliteError(int rc) {
  rc &= 0xff;
  if (rc == SQLITE_FULL) return kErrDiskFull;
  if (rc == SQLITE_PERM || rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN) return kErrAccessDenied;
  return kErrGeneral;
}

}  // namespace

int WriteTableBulk(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                   const std::vector<std::string>& records, bool sync) {
  const std::optional<std::string> host = HostPath(path);
  if (!host) return kErrPathNotFound;
  const size_t slash = host->rfind('/');
  const std::string dir = slash == 0 ? "/" : host->substr(0, slash);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
  struct stat target;
  const bool existed = stat(host->c_str(), &target) == 0;
  if (existed && (S_ISDIR(target.st_mode) || (target.st_mode & S_IWUSR) == 0)) return kErrAccessDenied;
  // Named as every table save names its temporary file, so that one left by a killed writer is cleared.
  const std::string temp = dir + "/.zorwtmp-" + std::to_string(getpid()) + "-" +
                           std::to_string(1000000 + g_bulk_counter++) + "-" + host->substr(slash + 1);
  unlink(temp.c_str());
  int error = kErrNone;
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(temp.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
      error = SqliteError(rc);
    } else if (const int wrc = WriteRows(db.get(), fields, index, records); wrc != SQLITE_OK) {
      error = SqliteError(wrc);
    } else if (sqlite3_close_v2(db.release()) != SQLITE_OK) {
      error = kErrGeneral;
    }
  }
  if (error == kErrNone && existed) chmod(temp.c_str(), target.st_mode & 07777);
  if (error == kErrNone && sync) {
    const int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) error = WinErrorFromErrno(errno);
    if (fd >= 0) close(fd);
  }
  if (error == kErrNone && rename(temp.c_str(), host->c_str()) != 0) error = WinErrorFromErrno(errno);
  if (error != kErrNone) {
    unlink(temp.c_str());
    return error;
  }
  if (sync) SyncDirectory(dir);
  return kErrNone;
}

bool LoadTableContent(const std::string& path, TableContent& content) {
  int error = 0;
  const TableFileStatus status = ReadTableFile(path, content, &error);
  if (status == TableFileStatus::Ok) return true;
  WarnBox(TableFileMessage(status, ShownPath(path), error));
  return false;
}

bool SaveTableContent(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                      const std::vector<std::string>& records) {
  const int error = WriteTableBulk(path, fields, index, records, !IsScratchPath(path));
  if (error == 0) return true;
  WarnBox("Chyba:" + IntText(error, 5) + "\r\rNepodarilo se ulozit soubor:\r\r" + ShownPath(path) +
          "\r\rPuvodni obsah souboru zustal zachovan !");
  return false;
}

void SplitCells(const std::string& rec, int fields, std::vector<std::string_view>& cells) {
  cells.assign(static_cast<size_t>(fields > 0 ? fields : 0), std::string_view());
  const std::string_view all(rec);
  size_t at = 0;
  for (size_t i = 0; i < cells.size() && at < all.size(); ++i) {
    size_t len = 0;
    int shift = 0;
    while (at < all.size()) {
      const auto byte = static_cast<unsigned char>(all[at++]);
      len |= static_cast<size_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) break;
      shift += 7;
    }
    if (at + len > all.size()) break;
    cells[i] = all.substr(at, len);
    at += len;
  }
}

}  // namespace zorw
