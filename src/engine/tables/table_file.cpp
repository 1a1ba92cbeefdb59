#include "tables/table_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/copies.h"
#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/early_writeback.h"
#include "platform/file_system.h"
#include "platform/leftovers.h"
#include "platform/text_codec.h"
#include "tables/internal/prepared_rows.h"
#include "tables/internal/record_page_reader.h"
#include "tables/internal/table_sql.h"
#include "tables/record_pages.h"
#include "tables/table_record.h"

namespace zorw {
namespace {

constexpr int kMaxFields = 2000;      // SQLite's column limit
constexpr int kMaxFieldSize = 65535;  // the widest text field a table may declare

// The settings of every connection to a table file: values no longer than a table may hold, no
// change of the schema's own tables, no function of the schema trusted, and no trigger or view that
// another tool added ever run (a trigger on records could change or remove rows behind a save).
void Harden(sqlite3* db) {
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, table_sql::kMaxValueBytes);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

}  // namespace

namespace table_sql {

Stmt Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

// Runs one constant statement; the SQLite result code.
int Exec(sqlite3* db, const std::string& sql) {
  Stmt s = Prepare(db, sql);
  if (!s) return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string RecordsTableSql(size_t fields) {
  std::string sql = "CREATE TABLE records(rec INTEGER PRIMARY KEY";
  for (size_t i = 1; i <= fields; ++i) sql += ", f" + std::to_string(i);
  return sql + ")";
}

}  // namespace table_sql

using namespace table_sql;

namespace {

// The status a failed SQLite call stands for while reading.
TableFileStatus ReadFailure(int rc) {
  rc &= 0xff;
  // Held by a writer past every wait, a hot journal this user may not roll back, or a write-ahead log
  // whose side files this user may not make.
  if (rc == SQLITE_BUSY || rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN) return TableFileStatus::ReadError;
  if (rc == SQLITE_NOTADB) return TableFileStatus::NotATable;
  return TableFileStatus::Damaged;
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p == nullptr ? std::string() : std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col)));
}

bool ValidDate(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// "YYYY-MM-DD" -> YYYYMMDD; 0 when not such a date.
int32_t ParseIsoDate(const std::string& t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return 0;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lens[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < lens[i]; ++k) {
      const char c = t[static_cast<size_t>(starts[i] + k)];
      if (c < '0' || c > '9') return 0;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  return ValidDate(parts[0], parts[1], parts[2]) ? parts[0] * 10000 + parts[1] * 100 + parts[2] : 0;
}

// The schema object `name` must be a plain table (a view could compute anything).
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

}  // namespace

namespace table_sql {

// ASCII text (most of the stock data) is passed on as it is, unconverted.
bool DecodeRowValue(const RowValue& v, const FieldDef& f, std::string& buffer, std::string_view* out) {
  *out = std::string_view();
  if (v.type == SQLITE_NULL) return true;
  switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
      if (v.type != SQLITE_TEXT) return false;
      std::string_view value = v.bytes;
      if (!IsAscii(value)) {
        std::optional<std::string> converted = Utf8ToCp1250(value);
        if (!converted) return false;
        buffer = std::move(*converted);
        value = buffer;
      }
      if (f.kind == FieldKind::Text && value.size() > static_cast<size_t>(f.size))
        value = value.substr(0, f.size);
      *out = value;
      return true;
    }
    case FieldKind::Real: {
      if (v.type != SQLITE_FLOAT && v.type != SQLITE_INTEGER) return false;
      const double x = v.type == SQLITE_FLOAT ? v.real : static_cast<double>(v.integer);
      if (!std::isfinite(x)) return false;
      buffer = record::EncodeReal(x);
      break;
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Word:
    case FieldKind::Boolean: {
      if (v.type != SQLITE_INTEGER) return false;
      int64_t lo = INT32_MIN, hi = INT32_MAX;
      if (f.kind == FieldKind::SmallInt) lo = -32768, hi = 32767;
      if (f.kind == FieldKind::Word) lo = 0, hi = 65535;
      if (f.kind == FieldKind::Boolean) lo = 0, hi = 1;
      if (v.integer < lo || v.integer > hi) return false;
      buffer = f.kind == FieldKind::Boolean ? std::string(1, static_cast<char>(v.integer))
                                            : record::EncodeInt(v.integer);
      break;
    }
    case FieldKind::Date: {
      if (v.type != SQLITE_TEXT) return false;
      const int32_t d = ParseIsoDate(std::string(v.bytes));
      if (d == 0) return false;
      buffer = record::EncodeDate(d);
      break;
    }
    default:
      return false;
  }
  *out = buffer;
  return true;
}

bool DecodeStoredValue(sqlite3_stmt* s, int col, const FieldDef& f, std::string& buffer,
                       std::string_view* out) {
  RowValue v;
  v.type = sqlite3_column_type(s, col);
  const bool text_kind = f.kind == FieldKind::Text || f.kind == FieldKind::Memo;
  // A number in a text field is read as SQLite's text of it.
  if (v.type == SQLITE_TEXT || (text_kind && (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT))) {
    v.type = SQLITE_TEXT;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    if (p != nullptr) v.bytes = std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s, col)));
  } else if (v.type == SQLITE_INTEGER) {
    v.integer = sqlite3_column_int64(s, col);
  } else if (v.type == SQLITE_FLOAT) {
    v.real = sqlite3_column_double(s, col);
  }
  return DecodeRowValue(v, f, buffer, out);
}

bool AppendValue(sqlite3_stmt* s, int col, const FieldDef& f, std::string& buffer, std::string& rec) {
  std::string_view value;
  if (!DecodeStoredValue(s, col, f, buffer, &value)) return false;
  record::AppendCell(rec, value);
  return true;
}

TableFileStatus ReadFailureStatus(int rc) {
  return ReadFailure(rc);
}

TableFileStatus ReadSchema(sqlite3* db, TableContent& out) {
  Harden(db);
  int rc = SQLITE_OK;
  for (const char* name : {"meta", "fields", "records"}) {
    if (!IsPlainTable(db, name, &rc)) {
      if (rc != SQLITE_OK) return ReadFailure(rc);
      return TableFileStatus::NotATable;
    }
  }
  std::optional<std::string> format = MetaValue(db, "format", &rc);
  if (rc != SQLITE_OK) return ReadFailure(rc);
  if (!format || *format != kTableFormat) return TableFileStatus::NotATable;
  std::optional<std::string> version = MetaValue(db, "version", &rc);
  if (rc != SQLITE_OK) return ReadFailure(rc);
  if (!version || *version != std::to_string(kTableVersion)) return TableFileStatus::OtherVersion;
  std::optional<std::string> index = MetaValue(db, "index", &rc);
  if (rc != SQLITE_OK) return ReadFailure(rc);
  std::optional<std::string> index_text = Utf8ToCp1250(index.value_or(""));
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
    std::optional<std::string> name = Utf8ToCp1250(ColumnText(s, 1));
    if (!name || !FieldKindFromName(ColumnText(s, 2), &f.kind)) return TableFileStatus::Damaged;
    f.name = *name;
    const int64_t size = sqlite3_column_int64(s, 3), required = sqlite3_column_int64(s, 4);
    if (size < 0 || size > kMaxFieldSize || (required != 0 && required != 1)) return TableFileStatus::Damaged;
    f.size = static_cast<int>(size);
    f.required = required == 1;
    out.fields.push_back(std::move(f));
  }
  if (rc != SQLITE_DONE) return ReadFailure(rc);
  const int n = static_cast<int>(out.fields.size());
  // Every field has its column.
  std::string columns = "SELECT rec";
  for (int i = 1; i <= n; ++i) columns += ", f" + std::to_string(i);
  if (!Prepare(db, columns + " FROM records LIMIT 0")) {
    const int err = sqlite3_errcode(db);
    return err == SQLITE_ERROR ? TableFileStatus::Damaged : ReadFailure(err);
  }

  // Generated columns would compute values on reading; a table file has none.
  Stmt info = Prepare(db, "SELECT hidden FROM pragma_table_xinfo('records')");
  if (!info) return ReadFailure(sqlite3_errcode(db));
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    if (sqlite3_column_int64(info.get(), 0) != 0) return TableFileStatus::Damaged;
  }
  if (rc != SQLITE_DONE) return ReadFailure(rc);

  // rec must be the row key (INTEGER PRIMARY KEY, so unique and never empty); a table declared
  // otherwise could repeat or lose records.
  Stmt key = Prepare(db, "SELECT name, upper(type), pk FROM pragma_table_info('records') WHERE pk > 0");
  if (!key) return ReadFailure(sqlite3_errcode(db));
  int key_columns = 0;
  while ((rc = sqlite3_step(key.get())) == SQLITE_ROW) {
    ++key_columns;
    if (ColumnText(key.get(), 0) != "rec" || ColumnText(key.get(), 1) != "INTEGER")
      return TableFileStatus::Damaged;
  }
  if (rc != SQLITE_DONE) return ReadFailure(rc);
  if (key_columns != 1) return TableFileStatus::Damaged;
  return TableFileStatus::Ok;
}

}  // namespace table_sql

namespace {

TableFileStatus ParseDb(sqlite3* db, TableContent& out) {
  if (TableFileStatus st = ReadSchema(db, out); st != TableFileStatus::Ok) return st;
  const int n = static_cast<int>(out.fields.size());
  out.records.clear();
  out.keys.clear();
  std::string rec, buffer;
  RecordPageReader pages;
  if (pages.Open(db, out.fields.size())) {
    if (pages.Start(INT64_MIN, INT64_MAX) != TableFileStatus::Ok) return pages.Status();
    std::string_view value;
    while (pages.Next()) {
      out.keys.push_back(pages.Key());
      rec.clear();
      for (int i = 0; i < n; ++i) {
        if (!pages.Value(i + 1, out.fields[static_cast<size_t>(i)], buffer, &value)) return pages.Status();
        record::AppendCell(rec, value);
      }
      out.records.emplace_back(rec.data(), rec.size());
    }
    return pages.Status();
  }
  std::string sql = "SELECT rec";
  for (int i = 1; i <= n; ++i) sql += ", f" + std::to_string(i);
  sql += " FROM records ORDER BY rec";
  Stmt rows = Prepare(db, sql);
  if (!rows) {
    const int err = sqlite3_errcode(db);
    return err == SQLITE_ERROR ? TableFileStatus::Damaged : ReadFailure(err);
  }
  sqlite3_stmt* row = rows.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    // A valid table gives its record numbers strictly rising. A scan does not check that (a damaged
    // tree may reach a page twice); the page reader does, and so both refuse such a file.
    const int64_t key = sqlite3_column_int64(row, 0);
    if (!out.keys.empty() && key <= out.keys.back()) return TableFileStatus::Damaged;
    out.keys.push_back(key);
    rec.clear();
    for (int i = 0; i < n; ++i) {
      if (!AppendValue(row, i + 1, out.fields[static_cast<size_t>(i)], buffer, rec))
        return TableFileStatus::Damaged;
    }
    out.records.emplace_back(rec.data(), rec.size());  // exact size: a million records stay compact
  }
  if (rc != SQLITE_DONE) return ReadFailure(rc);
  return TableFileStatus::Ok;
}

// The first 100 bytes of the bytes of an SQLite file: the file's magic and read and write versions of
// 1 (rollback journal) or 2 (write-ahead log).
TableFileStatus CheckHeader(const char* header, size_t size) {
  static const char kMagic[] = "SQLite format 3";
  if (size < 100 || std::memcmp(header, kMagic, sizeof kMagic) != 0) return TableFileStatus::NotATable;
  if ((header[18] != 1 && header[18] != 2) || (header[19] != 1 && header[19] != 2))
    return TableFileStatus::NotATable;
  return TableFileStatus::Ok;
}

// SQLite's busy handler: a commit or a reader holds the file; wait through the clock, at most a minute.
int WaitWhileBusy(void*, int count) {
  constexpr int kStepMs = 5, kMaxWaits = 60000 / kStepMs;
  if (count >= kMaxWaits) return 0;
  GetClock().Sleep(kStepMs);
  return 1;
}

// A file: URI for a host path (every byte outside the unreserved set percent-encoded).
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
  return uri;
}

}  // namespace

namespace table_sql {

int SqliteError(int rc) {
  rc &= 0xff;
  if (rc == SQLITE_FULL) return kErrDiskFull;
  if (rc == SQLITE_PERM || rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN) return kErrAccessDenied;
  return kErrGeneral;
}

void BindRecord(sqlite3_stmt* s, int first, const std::vector<FieldDef>& fields, std::string_view rec,
                std::vector<std::string_view>& cells, std::vector<std::string>& converted) {
  SplitCells(rec, static_cast<int>(fields.size()), cells);
  BindCells(s, first, fields, cells, converted);
}

StoredValue ToStoredValue(FieldKind kind, std::string_view v, std::string& text) {
  StoredValue value;
  if (v.empty()) return value;
  switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
      value.kind = StoredValue::Kind::Text;
      if (IsAscii(v)) {
        text.append(v);
      } else {
        AppendCp1250AsUtf8(text, v);
      }
      break;
    case FieldKind::Real:
      value.kind = StoredValue::Kind::Real;
      value.real = record::DecodeReal(v);
      break;
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Word:
      value.kind = StoredValue::Kind::Integer;
      value.integer = record::DecodeInt(v);
      break;
    case FieldKind::Boolean:
      value.kind = StoredValue::Kind::Integer;
      value.integer = v[0] != 0 ? 1 : 0;
      break;
    case FieldKind::Date: {
      const int32_t d = record::DecodeDate(v);
      char date[16];
      const int n =
          std::snprintf(date, sizeof date, "%04d-%02d-%02d", d / 10000 % 10000, d / 100 % 100, d % 100);
      value.kind = StoredValue::Kind::Text;
      text.append(date, static_cast<size_t>(n));
      break;
    }
  }
  return value;
}

void BindStoredValue(sqlite3_stmt* s, int col, const StoredValue& value, std::string_view text) {
  switch (value.kind) {
    case StoredValue::Kind::Null:
      sqlite3_bind_null(s, col);
      break;
    case StoredValue::Kind::Text:
      sqlite3_bind_text(s, col, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      break;
    case StoredValue::Kind::Real:
      sqlite3_bind_double(s, col, value.real);
      break;
    case StoredValue::Kind::Integer:
      sqlite3_bind_int64(s, col, value.integer);
      break;
  }
}

void BindCells(sqlite3_stmt* s, int first, const std::vector<FieldDef>& fields,
               const std::vector<std::string_view>& cells, std::vector<std::string>& converted) {
  converted.resize(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string& text = converted[i];
    text.clear();
    const StoredValue value = ToStoredValue(fields[i].kind, cells[i], text);
    BindStoredValue(s, first + static_cast<int>(i), value, text);
  }
}

}  // namespace table_sql

namespace {

// Tables of this many records and more are written in pages of 64 KiB.
constexpr size_t kLargePagesFrom = 20000;
// Records inserted by one statement; a divisor of the batches the values are made ready in.
constexpr size_t kRowsPerInsert = 16;
static_assert(PreparedRows::kBatchRows % kRowsPerInsert == 0);

// Writes the table into the new database `db`; with `writeback`, the pages written so far are handed
// to the disk every kRecordsPerWriteback records. With `records_root`, the records are left to
// WriteRecordPages: the table is committed without them and its root page goes there.
int WriteDb(sqlite3* db, const std::vector<FieldDef>& fields, const std::string& index, size_t count,
            const CellSource& source, EarlyWriteback* writeback, uint32_t* records_root) {
  int rc = SQLITE_OK;
  // A large table goes into large pages: fewer pages to fill, link and write (a few rows saved in
  // place later change a few pages either way).
  if (count >= kLargePagesFrom && (rc = Exec(db, "PRAGMA page_size=65536")) != SQLITE_OK) return rc;
  for (const char* sql :
       {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF", "PRAGMA locking_mode=EXCLUSIVE", "BEGIN",
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT)",
        "CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL, "
        "size INTEGER NOT NULL, required INTEGER NOT NULL DEFAULT 0)"}) {
    if ((rc = Exec(db, sql)) != SQLITE_OK) return rc;
  }
  std::string values = "(?";
  for (size_t i = 1; i <= fields.size(); ++i) values += ", ?";
  values += ")";
  if ((rc = Exec(db, RecordsTableSql(fields.size()))) != SQLITE_OK) return rc;

  Stmt meta = Prepare(db, "INSERT INTO meta VALUES(?1, ?2)");
  if (!meta) return sqlite3_errcode(db);
  const std::string index_utf8 = Cp1250ToUtf8(index), version = std::to_string(kTableVersion);
  const std::pair<const char*, const std::string*> rows[] = {
      {"format", nullptr}, {"version", &version}, {"index", &index_utf8}};
  for (const auto& [key, value] : rows) {
    sqlite3_reset(meta.get());
    sqlite3_bind_text(meta.get(), 1, key, -1, SQLITE_STATIC);
    if (value == nullptr) {
      sqlite3_bind_text(meta.get(), 2, kTableFormat, -1, SQLITE_STATIC);
    } else {
      sqlite3_bind_text(meta.get(), 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
    }
    if ((rc = sqlite3_step(meta.get())) != SQLITE_DONE) return rc;
  }

  Stmt field = Prepare(db, "INSERT INTO fields VALUES(?1, ?2, ?3, ?4, ?5)");
  if (!field) return sqlite3_errcode(db);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    const std::string name = Cp1250ToUtf8(f.name);
    sqlite3_reset(field.get());
    sqlite3_bind_int64(field.get(), 1, static_cast<int64_t>(i + 1));
    sqlite3_bind_text(field.get(), 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(field.get(), 3, FieldKindName(f.kind), -1, SQLITE_STATIC);
    sqlite3_bind_int64(field.get(), 4, f.size);
    sqlite3_bind_int64(field.get(), 5, f.required ? 1 : 0);
    if ((rc = sqlite3_step(field.get())) != SQLITE_DONE) return rc;
  }

  if (records_root != nullptr) {
    Stmt root = Prepare(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'records'");
    if (!root) return sqlite3_errcode(db);
    if ((rc = sqlite3_step(root.get())) != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_INTERNAL : rc;
    *records_root = static_cast<uint32_t>(sqlite3_column_int64(root.get(), 0));
    return Exec(db, "COMMIT");
  }

  // Records go in groups of kRowsPerInsert per statement (fewer steps), the last few one at a time.
  // The values are made ready on a thread of their own while SQLite inserts; they live until the
  // step, so nothing is copied by SQLite.
  std::string many = "INSERT INTO records VALUES" + values;
  for (size_t r = 1; r < kRowsPerInsert; ++r) many += "," + values;
  Stmt one_row = Prepare(db, "INSERT INTO records VALUES" + values);
  if (!one_row) return sqlite3_errcode(db);
  // A table of very many fields may exceed the parameters of one statement: it goes one at a time.
  const Stmt group = count >= kRowsPerInsert ? Prepare(db, many) : nullptr;
  PreparedRows prepared(fields, count, source);
  for (size_t done = 0; done < count;) {
    const size_t want = group && count - done >= kRowsPerInsert ? kRowsPerInsert : 1;
    sqlite3_stmt* s = want == 1 ? one_row.get() : group.get();
    sqlite3_reset(s);
    if (prepared.BindRows(s, want) != want) return SQLITE_INTERNAL;
    if ((rc = sqlite3_step(s)) != SQLITE_DONE) return rc;
    if (writeback != nullptr && done / kRecordsPerWriteback != (done + want) / kRecordsPerWriteback)
      writeback->Start();
    done += want;
  }
  return Exec(db, "COMMIT");
}

std::string HostDir(const std::string& host) {
  const size_t slash = host.rfind('/');
  return slash == 0 ? "/" : host.substr(0, slash);
}

// The side files SQLite keeps beside a database file: its rollback journal, write-ahead log and the
// log's shared index.
constexpr const char* kSideSuffixes[] = {kJournalSuffix, "-wal", "-shm"};

// Removes the side files beside `host`; only where no SQLite transaction can own them. Error code.
int RemoveSideFiles(const std::string& host) {
  for (const char* suffix : kSideSuffixes) {
    if (unlink((host + suffix).c_str()) != 0 && errno != ENOENT) return WinErrorFromErrno(errno);
  }
  return kErrNone;
}

// Renames the whole new file `temp` over `host`. An old table file is replaced only while this
// process holds its reserved lock through SQLite: a writer of another process (or of this one) that
// is inside a transaction is waited for and its journal is never taken from it, a hot journal a
// killed writer left is rolled back into the old file first, and a write-ahead log another tool
// switched the file to is checkpointed into it and switched back to a rollback journal (refused as a
// file in use while another connection has the log open). So no journal, log or log index of the old
// file is left beside the new one, where SQLite would play it into the new file. Readers of the old
// file keep reading it whole (they hold its inode) and let the replacement proceed. Closing the
// connection afterwards closes a descriptor of the old inode only: the locks of connections to the
// new file are untouched. Side files beside a file that is not an SQLite database, or beside none,
// belong to no transaction and are removed. Error code.
int ReplaceFile(const std::string& temp, const std::string& host) {
  Db db;
  int error = kErrNone;
  TableFileStatus status = TableFileStatus::NotFound;
  struct stat st;
  if (lstat(host.c_str(), &st) == 0) status = OpenTableDb(host, true, db, &error);
  if (status != TableFileStatus::Ok && status != TableFileStatus::NotFound)
    return error != kErrNone ? error : kErrGeneral;
  if (status == TableFileStatus::Ok) {
    int rc = Exec(db.get(), "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = Exec(db.get(), "BEGIN IMMEDIATE");
    rc &= 0xff;
    if (rc == SQLITE_NOTADB) {
      db.reset();  // not a database: nothing of SQLite's can own its side files
    } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      return kErrSharingViolation;
    } else if (rc != SQLITE_OK) {
      return SqliteError(rc);
    } else if (lstat((host + "-wal").c_str(), &st) == 0) {
      // A log this connection could not take over (SQLite keeps it only while another has it open).
      return kErrSharingViolation;
    }
  }
  // Under the reserved lock no transaction of any connection owns a side file of the old file.
  if (const int removed = RemoveSideFiles(host); removed != kErrNone) return removed;
  const int renamed = rename(temp.c_str(), host.c_str()) == 0 ? kErrNone : WinErrorFromErrno(errno);
  if (db) Exec(db.get(), "ROLLBACK");  // nothing was written: no journal was made
  return renamed;
}
}  // namespace

namespace table_sql {

TableFileStatus OpenTableDb(const std::string& host, bool writable, Db& db, int* error) {
  db.reset();
  // Only looked at, never opened: closing a descriptor of the file would drop the locks every SQLite
  // connection of this process holds on it.
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    const int err = errno;
    if (error != nullptr) *error = WinErrorFromErrno(err);
    return err == ENOENT || err == ENOTDIR ? TableFileStatus::NotFound : TableFileStatus::ReadError;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error != nullptr) *error = kErrAccessDenied;
    return TableFileStatus::ReadError;
  }
  // A reader opens read-write where it may, so that SQLite rolls back a killed writer's hot journal
  // instead of refusing the file; it writes nothing else.
  const bool may_write =
      writable || (access(host.c_str(), W_OK) == 0 && access(HostDir(host).c_str(), W_OK) == 0);
  sqlite3* raw = nullptr;
  const std::string uri = FileUri(host);
  const int flags =
      (may_write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) {
    if (error != nullptr) *error = SqliteError(rc);
    return rc == SQLITE_NOTADB ? TableFileStatus::NotATable : TableFileStatus::ReadError;
  }
  sqlite3_busy_handler(db.get(), WaitWhileBusy, nullptr);
  Harden(db.get());
  return TableFileStatus::Ok;
}

bool ReadFileHeader(sqlite3* db, unsigned char (&header)[100]) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr || file->pMethods->xRead == nullptr)
    return false;
  return file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK;
}

}  // namespace table_sql

TableFileStatus ParseTableBytes(const std::string& bytes, TableContent& out) {
  if (TableFileStatus st = CheckHeader(bytes.data(), bytes.size()); st != TableFileStatus::Ok) return st;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    sqlite3_close_v2(raw);
    return TableFileStatus::ReadError;
  }
  Db db(raw);
  // SQLite only reads the buffer (read-only deserialisation); it stays ours. Bytes saved from a file in
  // write-ahead-log form are its checkpointed state: they are read as the rollback form.
  std::string copy = bytes;
  copy[18] = copy[19] = 1;
  const int rc = sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(copy.data()),
                                     static_cast<sqlite3_int64>(copy.size()),
                                     static_cast<sqlite3_int64>(copy.size()), SQLITE_DESERIALIZE_READONLY);
  if (rc != SQLITE_OK) return ReadFailure(rc);
  // One read transaction, as a file on disk is read in.
  if (const int begun = Exec(db.get(), "BEGIN"); begun != SQLITE_OK) return ReadFailure(begun);
  TableFileStatus st = ParseDb(db.get(), out);
  db.reset();
  return st;
}

namespace table_sql {

TableFileStatus BeginRead(const std::string& path, Db& db, int* error) {
  db.reset();
  if (error != nullptr) *error = 0;
  std::optional<std::string> host = HostPath(path);
  if (!host) return TableFileStatus::NotFound;
  const TableFileStatus st = OpenTableDb(*host, false, db, error);
  if (st != TableFileStatus::Ok) return st;
  if (const int rc = Exec(db.get(), "BEGIN"); rc != SQLITE_OK) {
    db.reset();
    return ReadFailure(rc);
  }
  return TableFileStatus::Ok;
}

}  // namespace table_sql

TableFileStatus ReadTableFile(const std::string& path, TableContent& out, int* error) {
  Db db;
  // One read transaction: the schema and the records come from the same committed state.
  if (TableFileStatus st = BeginRead(path, db, error); st != TableFileStatus::Ok) return st;
  return ParseDb(db.get(), out);
}

std::string TableFileMessage(TableFileStatus status, const std::string& path, int error) {
  switch (status) {
    case TableFileStatus::Ok:
      return "";
    case TableFileStatus::NotFound:
      return "Soubor:\r\r\"" + path + "\"\r\r     - nebyl nalezen !";
    case TableFileStatus::ReadError:
      return "Chyba:" + IntText(error == 0 ? kErrGeneral : error, 5) + "\r\rSoubor nelze precist:\r\r" + path;
    case TableFileStatus::NotATable:
      return "Soubor:\r\r" + path + "\r\rneni soubor tabulky !";
    case TableFileStatus::Damaged:
      return "Soubor:\r\r" + path + "\r\rje poskozen a nelze jej pouzit !";
    case TableFileStatus::OtherVersion:
      return "Soubor:\r\r" + path + "\r\rje tabulka jine verze a nelze jej pouzit !";
  }
  return "";
}

namespace {

// The end of a whole-file write whose new file `temp` beside `host` was written with `error`: it gets
// the old file's `mode`, is synced when asked, replaces the old file (ReplaceFile), and the directory
// is synced; after any failure the new file goes and the old file is left as it was. Error code.
int PutInPlace(const std::string& temp, const std::string& host, std::optional<mode_t> mode, bool sync,
               int error) {
  if (error == kErrNone && mode) chmod(temp.c_str(), *mode & 07777);
  if (error == kErrNone && sync) {
    // The new file: no connection of this process has it open.
    const int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) error = WinErrorFromErrno(errno);
    if (fd >= 0) close(fd);
  }
  if (error == kErrNone) error = ReplaceFile(temp, host);
  if (error != kErrNone) {
    unlink(temp.c_str());
    return error;
  }
  if (sync) SyncDirectory(HostDir(host));
  return kErrNone;
}

}  // namespace

int WriteTableFile(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                   RecordList records, bool sync) {
  const int n = static_cast<int>(fields.size());
  return WriteTableCells(
      path, fields, index, records.size(),
      [&records, n](size_t r, std::vector<std::string_view>& cells) {
        // Records given in a new order lie all over memory: fetch the next ones ahead.
        if (r + 8 < records.size()) __builtin_prefetch(records[r + 8].data());
        SplitCells(records[r], n, cells);
      },
      sync);
}

int WriteTableCells(const std::string& path, const std::vector<FieldDef>& fields, const std::string& index,
                    size_t count, const CellSource& source, bool sync) {
  std::optional<std::string> host = HostPath(path);
  if (!host) return kErrPathNotFound;
  const std::string dir = HostDir(*host);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
  struct stat target;
  const bool existed = stat(host->c_str(), &target) == 0;
  if (existed && (S_ISDIR(target.st_mode) || (target.st_mode & S_IWUSR) == 0)) return kErrAccessDenied;

  RemoveDeadTempFiles(dir);
  const std::string temp = dir + "/" + TempFileName(host->substr(host->rfind('/') + 1));
  unlink(temp.c_str());
  int error = kErrNone;
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(temp.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    int wrc = SQLITE_OK;
    // A large table that is synced goes to the disk while it is written.
    std::optional<EarlyWriteback> writeback;
    if (sync && count >= kRecordsPerWriteback) writeback.emplace(temp);
    // Many records are written as pages, after SQLite has committed the rest of the file.
    const bool as_pages = count >= RecordPagesFrom();
    uint32_t records_root = 0;
    try {
      if (rc == SQLITE_OK) {
        wrc = WriteDb(db.get(), fields, index, count, source, writeback ? &*writeback : nullptr,
                      as_pages ? &records_root : nullptr);
      }
      if (rc != SQLITE_OK) {
        error = SqliteError(rc);
      } else if (wrc != SQLITE_OK) {
        error = SqliteError(wrc);
      } else if (sqlite3_close_v2(db.release()) != SQLITE_OK) {
        error = kErrGeneral;
      } else if (as_pages) {
        error =
            WriteRecordPages(temp, records_root, fields, count, source, writeback ? &*writeback : nullptr);
      }
    } catch (...) {
      // A source that failed (out of memory, say) leaves no half-written file behind.
      db.reset();
      unlink(temp.c_str());
      throw;
    }
  }
  return PutInPlace(temp, *host, existed ? std::optional<mode_t>(target.st_mode) : std::nullopt, sync, error);
}

int CopyTableFile(const std::string& from, const std::string& to) {
  const std::optional<std::string> source = HostPath(from), host = HostPath(to);
  if (!source || !host) return kErrPathNotFound;
  const std::string dir = HostDir(*host);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
  const bool existed = stat(host->c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return kErrAccessDenied;
  Db in;
  int error = kErrNone;
  if (const TableFileStatus status = OpenTableDb(*source, false, in, &error); status != TableFileStatus::Ok)
    return error != kErrNone ? error : status == TableFileStatus::NotFound ? kErrFileNotFound : kErrGeneral;
  RemoveDeadTempFiles(dir);
  const std::string temp = dir + "/" + TempFileName(host->substr(host->rfind('/') + 1));
  unlink(temp.c_str());
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(temp.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db out(raw);
    if (rc != SQLITE_OK) {
      error = SqliteError(rc);
    } else {
      Exec(out.get(), "PRAGMA journal_mode=OFF");
      Exec(out.get(), "PRAGMA synchronous=OFF");
      // Page by page under one read lock of the source: its committed state, indexes included.
      sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", in.get(), "main");
      if (backup == nullptr) {
        error = SqliteError(sqlite3_errcode(out.get()));
      } else {
        int step;
        while ((step = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || step == SQLITE_LOCKED) {
          GetClock().Sleep(5);
        }
        sqlite3_backup_finish(backup);
        // A write that failed tells its system error (a full disk or a file-size limit as 112).
        const int system_errno = sqlite3_system_errno(out.get());
        if (step != SQLITE_DONE)
          error = (step & 0xff) == SQLITE_IOERR && system_errno != 0 ? WinErrorFromErrno(system_errno)
                                                                     : SqliteError(step);
      }
      if (error == kErrNone && sqlite3_close_v2(out.release()) != SQLITE_OK) error = kErrGeneral;
    }
  }
  // A copy of a file in write-ahead-log form says so in its header: the copy is switched back to the
  // rollback form (it is nobody else's yet).
  if (error == kErrNone) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db copy(raw);
    if (rc != SQLITE_OK || Exec(copy.get(), "PRAGMA journal_mode=DELETE") != SQLITE_OK) error = kErrGeneral;
  }
  in.reset();
  return PutInPlace(temp, *host, existed ? std::optional<mode_t>(st.st_mode) : std::nullopt,
                    !IsScratchPath(to), error);
}

namespace {

// The table copier of the file copies (common/copies.h): a file SQLite takes as a database is copied
// by CopyTableFile; any other is left to the byte copy.
TableCopy CopyForFileCopies(const std::string& source, const std::string& target, int* error) {
  {
    Db db;
    const TableFileStatus st = table_sql::BeginRead(source, db, error);
    if (st == TableFileStatus::NotATable) return TableCopy::NotATable;
    if (st == TableFileStatus::Ok) {
      Stmt probe = Prepare(db.get(), "SELECT count(*) FROM sqlite_schema");
      const int rc = probe ? sqlite3_step(probe.get()) : sqlite3_errcode(db.get());
      if (rc == SQLITE_NOTADB) return TableCopy::NotATable;
    }
  }
  *error = CopyTableFile(source, target);
  return *error == kErrNone ? TableCopy::Copied : TableCopy::Failed;
}

[[maybe_unused]] const bool kFileCopiesTakeTables = (SetTableCopier(&CopyForFileCopies), true);

}  // namespace

void RemoveStaleTableTemps(const std::string& path) {
  std::optional<std::string> host = HostPath(path);
  if (!host) return;
  const std::string base = host->substr(host->rfind('/') + 1);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(HostDir(*host), ec)) {
    unsigned long machine = 0;
    long pid = 0;
    std::string of;
    if (ParseTempFileName(entry.path().filename().string(), &machine, &pid, &of) && of == base)
      std::filesystem::remove(entry.path(), ec);
  }
}

bool IsScratchPath(const std::string& path) {
  std::optional<std::string> host = HostPath(path);
  std::optional<std::string> work = HostPath("C:\\A_Run\\Work");
  if (!host || !work || work->empty()) return false;
  return host->size() > work->size() && host->compare(0, work->size(), *work) == 0 &&
         (*host)[work->size()] == '/';
}

void SplitCells(std::string_view rec, int fields, std::vector<std::string_view>& cells) {
  cells.assign(static_cast<size_t>(fields > 0 ? fields : 0), std::string_view());
  const std::string_view all = rec;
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
