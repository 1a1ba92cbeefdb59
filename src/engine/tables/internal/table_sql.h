// SQLite access to table files shared by the whole-file reader and writer (table_file.cpp), the row
// store that reads or changes a few rows in place (table_rows.cpp) and the record-by-record reader
// (table_scan.cpp): statements, opening a file through SQLite's locking, the schema check of a table
// file, a stored value decoded into the compact record form and a compact record bound to a
// statement. Nothing here takes the table's writer lock.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_file.h"

namespace zorw::table_sql {

// The longest value a table file may hold (SQLite's length limit on every connection to one).
inline constexpr int kMaxValueBytes = 1 << 26;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtCloser>;

// nullptr when the statement does not compile.
Stmt Prepare(sqlite3* db, const std::string& sql);
// Runs one constant statement; the SQLite result code.
int Exec(sqlite3* db, const std::string& sql);

// The statement that creates the records table of a table file of `fields` fields: no declared types,
// so that values are stored and read as they are, and rec the row number.
std::string RecordsTableSql(size_t fields);

// Opens the table file at the host path `host` through SQLite's own locking: a reader waits for a
// commit in progress and rolls back the hot journal a killed writer left (where it may write the
// directory); `writable` opens it for changes. Nothing but SQLite opens the file: its content is
// checked by the first read inside a transaction (ReadSchema), under SQLite's lock. The limits and
// defensive settings of a table file are applied (no trigger or view ever runs). `error` gets a
// system error code.
TableFileStatus OpenTableDb(const std::string& host, bool writable, Db& db, int* error);

// The first 100 bytes of the main file of `db` as SQLite's own handle of it reads them; only
// meaningful inside a transaction (under SQLite's lock). False when they cannot be read.
bool ReadFileHeader(sqlite3* db, unsigned char (&header)[100]);

// Opens the table file at program path `path` for reading (OpenTableDb) and begins the one read
// transaction everything read through `db` then comes from: a commit of an in-place save waits until
// the reader ends it or closes `db`, so the reader sees a single committed state.
TableFileStatus BeginRead(const std::string& path, Db& db, int* error);

// Checks that the database is a table file of this version and reads its fields and index (no
// records); the status ReadTableFile gives for the same file.
TableFileStatus ReadSchema(sqlite3* db, TableContent& out);

// The status a failed SQLite call stands for while reading.
TableFileStatus ReadFailureStatus(int rc);

// True when every byte of `v` is ASCII: such text is the same in Windows-1250 and UTF-8.
inline bool IsAscii(std::string_view v) {
  const char* p = v.data();
  size_t n = v.size();
  uint64_t bits = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    bits |= word;
  }
  for (; n > 0; ++p, --n) bits |= static_cast<unsigned char>(*p);
  return (bits & 0x8080808080808080ULL) == 0;
}

// A value as a row stores it: its SQLite type and, by type, its number or its bytes (text in UTF-8).
struct RowValue {
  int type = SQLITE_NULL;
  int64_t integer = 0;
  double real = 0;
  std::string_view bytes;
};
// Value `v` as field `f` holds it in a compact record: a view into `v.bytes` or into `buffer`. A text
// field takes only text (a number in it comes as SQLite's text of the number). False for a value the
// kind cannot hold (a damaged file).
bool DecodeRowValue(const RowValue& v, const FieldDef& f, std::string& buffer, std::string_view* out);

// Stored value `col` of the current row of `s` as field `f` holds it in a compact record: a view into
// the row or into `buffer`, valid until either changes. False for a value the kind cannot hold (a
// damaged file).
bool DecodeStoredValue(sqlite3_stmt* s, int col, const FieldDef& f, std::string& buffer,
                       std::string_view* out);
// Appends stored value `col` of a row to a record in its compact form (DecodeStoredValue through the
// caller's `buffer`); false for a value the kind cannot hold.
bool AppendValue(sqlite3_stmt* s, int col, const FieldDef& f, std::string& buffer, std::string& rec);

// A value of a compact record in the form a table file stores it; the text of a text value (UTF-8,
// a date as YYYY-MM-DD) is kept by the caller.
struct StoredValue {
  enum class Kind : uint8_t { Null, Text, Real, Integer };
  Kind kind = Kind::Null;
  union {
    double real = 0;
    int64_t integer;
  };
};
// Value `v` (in the compact record's form) of a field of `kind` as stored (empty: NULL); the text of a
// text value is appended to `text`.
StoredValue ToStoredValue(FieldKind kind, std::string_view v, std::string& text);
// Binds `value` to parameter `col`; `text` is its text, which must live until the statement has stepped.
void BindStoredValue(sqlite3_stmt* s, int col, const StoredValue& value, std::string_view text);

// Binds the values of compact record `rec` to parameters first .. first + fields - 1 (empty: NULL).
// `cells` and `converted` are the caller's buffers; they must live until the statement has stepped.
void BindRecord(sqlite3_stmt* s, int first, const std::vector<FieldDef>& fields, std::string_view rec,
                std::vector<std::string_view>& cells, std::vector<std::string>& converted);
// Binds the values `cells` of one record (one per field, in the record's form) likewise.
void BindCells(sqlite3_stmt* s, int first, const std::vector<FieldDef>& fields,
               const std::vector<std::string_view>& cells, std::vector<std::string>& converted);

// The system error code of a failed SQLite write.
int SqliteError(int rc);

}  // namespace zorw::table_sql
