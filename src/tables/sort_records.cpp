#include "tables/sort_records.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// --- the bulk reader: the checks of the table file reader, then one pass over the rows ---

constexpr int kMaxFields = 2000;
constexpr int kMaxFieldSize = 65535;
constexpr int kMaxValueBytes = 1 << 26;

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p == nullptr ? std::string() : std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col)));
}

TableFileStatus ReadFailure(int rc) {
  return (rc & 0xff) == SQLITE_NOTADB ? TableFileStatus::NotATable : TableFileStatus::Damaged;
}

bool IsPlainTable(sqlite3* db, const char* name, int* rc) {
  Stmt s = Prepare(db, "SELECT type FROM sqlite_schema WHERE name = ?1");
  if (!s) {
    *rc = sqlite3_errcode(db);
    return false;
  }
  sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
  const int step = sqlite3_step(s.get());
  *rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
  return step == SQLITE_ROW && ColumnText(s.get(), 0) == "table";
}

std::optional<std::string> MetaValue(sqlite3* db, const char* key, int* rc) {
  Stmt s = Prepare(db, "SELECT value FROM meta WHERE key = ?1");
  if (!s) {
    *rc = sqlite3_errcode(db);
    return std::nullopt;
  }
  sqlite3_bind_text(s.get(), 1, key, -1, SQLITE_STATIC);
  const int step = sqlite3_step(s.get());
  *rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
  if (step != SQLITE_ROW) return std::nullopt;
  return ColumnText(s.get(), 0);
}

// The whole table when every field is text; nullopt (nothing decided) for any other field kind, which
// the table file reader then reads.
std::optional<TableFileStatus> ParseTextTable(sqlite3* db, TableContent& out) {
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  int rc = SQLITE_OK;
  for (const char* name : {"meta", "fields", "records"}) {
    if (!IsPlainTable(db, name, &rc)) return rc != SQLITE_OK ? ReadFailure(rc) : TableFileStatus::NotATable;
  }
  const std::optional<std::string> format = MetaValue(db, "format", &rc);
  if (rc != SQLITE_OK) return ReadFailure(rc);
  if (!format || *format != kTableFormat) return TableFileStatus::NotATable;
  const std::optional<std::string> version = MetaValue(db, "version", &rc);
  if (rc != SQLITE_OK) return ReadFailure(rc);
  if (!version || *version != std::to_string(kTableVersion)) return TableFileStatus::OtherVersion;
  const std::optional<std::string> index = MetaValue(db, "index", &rc);
  if (rc != SQLITE_OK) return ReadFailure(rc);
  const std::optional<std::string> index_text = Utf8ToCp1250(index.value_or(""));
  if (!index_text) return TableFileStatus::Damaged;
  out.index = *index_text;

  Stmt fields = Prepare(db, "SELECT pos, name, kind, size, required FROM fields ORDER BY pos");
  if (!fields) return ReadFailure(sqlite3_errcode(db));
  out.fields.clear();
  while ((rc = sqlite3_step(fields.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = fields.get();
    const int pos = static_cast<int>(out.fields.size()) + 1;
    if (pos > kMaxFields || sqlite3_column_type(s, 0) != SQLITE_INTEGER ||
        sqlite3_column_int64(s, 0) != pos || sqlite3_column_type(s, 1) != SQLITE_TEXT ||
        sqlite3_column_type(s, 2) != SQLITE_TEXT || sqlite3_column_type(s, 3) != SQLITE_INTEGER ||
        sqlite3_column_type(s, 4) != SQLITE_INTEGER)
      return TableFileStatus::Damaged;
    FieldDef f;
    const std::optional<std::string> name = Utf8ToCp1250(ColumnText(s, 1));
    if (!name || !FieldKindFromName(ColumnText(s, 2), &f.kind)) return TableFileStatus::Damaged;
    f.name = *name;
    const int64_t size = sqlite3_column_int64(s, 3), required = sqlite3_column_int64(s, 4);
    if (size < 0 || size > kMaxFieldSize || (required != 0 && required != 1)) return TableFileStatus::Damaged;
    f.size = static_cast<int>(size);
    f.required = required == 1;
    out.fields.push_back(std::move(f));
  }
  if (rc != SQLITE_DONE) return ReadFailure(rc);
  for (const FieldDef& f : out.fields) {
    if (f.kind != FieldKind::Text) return std::nullopt;
  }
  const int n = static_cast<int>(out.fields.size());

  Stmt info = Prepare(db, "SELECT hidden FROM pragma_table_xinfo('records')");
  if (!info) return ReadFailure(sqlite3_errcode(db));
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    if (sqlite3_column_int64(info.get(), 0) != 0) return TableFileStatus::Damaged;
  }
  if (rc != SQLITE_DONE) return ReadFailure(rc);

  std::string sql = "SELECT rec";
  for (int i = 1; i <= n; ++i) sql += ", f" + std::to_string(i);
  sql += " FROM records ORDER BY rec";
  Stmt rows = Prepare(db, sql);
  if (!rows) {
    const int err = sqlite3_errcode(db);
    return err == SQLITE_ERROR ? TableFileStatus::Damaged : ReadFailure(err);
  }
  out.records.clear();
  std::string rec;
  sqlite3_stmt* s = rows.get();
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    rec.clear();
    for (int i = 0; i < n; ++i) {
      const int col = i + 1;
      const int type = sqlite3_column_type(s, col);
      if (type == SQLITE_BLOB) return TableFileStatus::Damaged;
      std::string_view value;
      std::optional<std::string> converted;
      if (type != SQLITE_NULL) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        value = p == nullptr ? std::string_view()
                             : std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s, col)));
        if (!Ascii(value)) {
          converted = Utf8ToCp1250(value);
          if (!converted) return TableFileStatus::Damaged;
          value = *converted;
        }
        const size_t size = static_cast<size_t>(out.fields[static_cast<size_t>(i)].size);
        if (value.size() > size) value = value.substr(0, size);
      }
      record::AppendCell(rec, value);
    }
    out.records.emplace_back(rec.data(), rec.size());
  }
  if (rc != SQLITE_DONE) return ReadFailure(rc);
  return TableFileStatus::Ok;
}

std::string FileUri(const std::string& host) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : host) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

TableFileStatus ReadTableBulk(const std::string& path, TableContent& out, int* error) {
  if (error != nullptr) *error = 0;
  const std::optional<std::string> host = HostPath(path);
  if (!host) return TableFileStatus::NotFound;
  {
    BinaryFile file;
    if (const int rc = file.OpenRead(*host); rc != kErrNone) {
      if (error != nullptr) *error = rc;
      return rc == kErrFileNotFound || rc == kErrPathNotFound ? TableFileStatus::NotFound
                                                              : TableFileStatus::ReadError;
    }
    char header[100];
    static const char kMagic[] = "SQLite format 3";
    const int64_t got = file.Read(header, sizeof header);
    if (got < 0) return TableFileStatus::ReadError;
    // Only the rollback-journal form the system writes (no write-ahead log) is read here.
    if (got < 100 || std::memcmp(header, kMagic, sizeof kMagic) != 0 || header[18] != 1 || header[19] != 1) {
      return ReadTableFile(path, out, error);
    }
  }
  sqlite3* raw = nullptr;
  const std::string uri = FileUri(*host);
  const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return ReadTableFile(path, out, error);
  if (const std::optional<TableFileStatus> st = ParseTextTable(db.get(), out)) return *st;
  db.reset();
  return ReadTableFile(path, out, error);
}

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
  const TableFileStatus status = ReadTableBulk(path, content, &error);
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
