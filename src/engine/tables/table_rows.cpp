/*
 * Reads and changes single rows of a table file over one SQLite connection that stays open between
 * calls. Open reads the schema once, and the later statements build their column lists f1 to fn
 * from it. Rows are chosen by the texts of their leading fields, and the rec keys that Find
 * returns are what Apply takes to remove or rewrite rows. Apply puts a whole set of changes into
 * one transaction, so either all of them are stored or none. File stamps are separate from the
 * connection and describe the file on disk by its identity, size and change time.
 */
#include "tables/table_rows.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <optional>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "tables/internal/table_sql.h"
#include "tables/table_record.h"

namespace zorw {

using namespace table_sql;

namespace {

constexpr const char* kLeadIndex = "records_lead";

// " WHERE f1 IS ?first AND f2 IS ?first+1 ..." for `count` leading fields ("" for none).
std::string LeadCondition(size_t count, int first) {
  // IS is used because an empty text is stored as NULL, and `=` never matches a NULL. With count 2
  // and first 1 the result is " WHERE f1 IS ?1 AND f2 IS ?2".
  std::string sql;
  for (size_t i = 0; i < count; ++i) {
    sql += i == 0 ? " WHERE " : " AND ";
    sql += "f" + std::to_string(i + 1) + " IS ?" + std::to_string(static_cast<size_t>(first) + i);
  }
  return sql;
}

// Binds the lead texts as the writer stores them: the empty text as NULL, text as UTF-8.
void BindLead(sqlite3_stmt* s, int first, const std::vector<std::string>& lead,
              std::vector<std::string>& utf8) {
  // SQLITE_STATIC makes SQLite keep the pointers without copying, so the caller's `utf8` must live
  // until the stepping ends. It gets its full size here because growing it later could move texts
  // already bound.
  utf8.resize(lead.size());
  for (size_t i = 0; i < lead.size(); ++i) {
    const int col = first + static_cast<int>(i);
    if (lead[i].empty()) {
      sqlite3_bind_null(s, col);
    } else {
      utf8[i] = Cp1250ToUtf8(lead[i]);
      sqlite3_bind_text(s, col, utf8[i].data(), static_cast<int>(utf8[i].size()), SQLITE_STATIC);
    }
  }
}

TableFileStatus StepFailure(int rc) {
  // The low byte is the primary code: SQLITE_IOERR_READ, 266, becomes SQLITE_IOERR, 10. Failures
  // of access are told apart from the rest, which count as damage.
  rc &= 0xff;
  if (rc == SQLITE_BUSY || rc == SQLITE_READONLY || rc == SQLITE_IOERR) return TableFileStatus::ReadError;
  return TableFileStatus::Damaged;
}

}  // namespace

std::string TableFileStamp::Text() const {
  if (!Valid()) return "";
  char text[128];
  std::snprintf(text, sizeof text, "%" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64, device, inode, size,
                mtime_ns);
  return text;
}

// Reads back what Text writes; text that does not fit gives a default stamp.
TableFileStamp TableFileStamp::FromText(const std::string& text) {
  TableFileStamp stamp;
  unsigned long long device = 0, inode = 0;
  long long size = -1, mtime = 0;
  char extra = 0;
  // The trailing %c must find nothing: "1 2 300 4" converts four items and is accepted, "1 2 300 4
  // x" converts five and is refused.
  if (std::sscanf(text.c_str(), "%llu %llu %lld %lld %c", &device, &inode, &size, &mtime, &extra) != 4 ||
      size < 0)
    return stamp;
  stamp.device = device;
  stamp.inode = inode;
  stamp.size = size;
  stamp.mtime_ns = mtime;
  return stamp;
}

TableFileStamp StampOf(const std::string& path) {
  TableFileStamp stamp;
  const std::optional<std::string> host = HostPath(path);
  struct stat st;
  // stat opens no descriptor, so taking a stamp cannot drop the locks of a connection open on the
  // same file. Missing files and anything but regular files give the default stamp.
  if (!host || stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
  stamp.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

// The state of one connection. A set `db` is what counts as open; `schema` and `writable` describe
// that connection and are cleared with it.
struct TableRows::Impl {
  Db db;
  TableContent schema;
  bool writable = false;
};

TableRows::TableRows() : impl_(std::make_unique<Impl>()) {}
TableRows::~TableRows() = default;

TableFileStatus TableRows::Open(const std::string& path, bool writable, int* error) {
  // An earlier connection is dropped first, so a failed Open leaves the object closed and not on
  // the old file.
  Close();
  if (error != nullptr) *error = 0;
  const std::optional<std::string> host = HostPath(path);
  if (!host) return TableFileStatus::NotFound;
  Db db;
  TableFileStatus st = OpenTableDb(*host, writable, db, error);
  if (st != TableFileStatus::Ok) return st;
  // The schema is read in a transaction of its own, under SQLite's lock (this also rolls back a hot
  // journal and refuses a file that is not a table).
  if (const int rc = Exec(db.get(), "BEGIN"); rc != SQLITE_OK) return StepFailure(rc);
  st = ReadSchema(db.get(), impl_->schema);
  // The transaction has to end here: SQLite cannot change the journal mode inside one, and an open
  // one would keep its read lock on the file.
  Exec(db.get(), "COMMIT");
  if (st != TableFileStatus::Ok) return st;
  if (writable) {
    // Changes go through a rollback journal: a file another tool switched to a write-ahead log is
    // checkpointed and switched back first, which SQLite does only while no other connection has the
    // file open (else the save is refused as the file being in use). The commit is the removal of
    // the journal, after the changed pages are synced (scratch tables of the local work directory
    // need no sync).
    const char* sync = IsScratchPath(path) ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL";
    for (const char* sql : {"PRAGMA journal_mode=DELETE", sync}) {
      if (const int rc = Exec(db.get(), sql); rc != SQLITE_OK) {
        // Busy and locked are compared by primary code, so their extended forms are also reported
        // as a sharing violation. The status is ReadError either way; only `error` tells the cases
        // apart.
        if (error != nullptr)
          *error = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? kErrSharingViolation
                                                                              : SqliteError(rc);
        return TableFileStatus::ReadError;
      }
    }
  }
  // The connection is handed over only after every step has succeeded, which keeps IsOpen false on
  // the failure paths above.
  impl_->db = std::move(db);
  impl_->writable = writable;
  return TableFileStatus::Ok;
}

void TableRows::Close() {
  impl_->db.reset();
  impl_->schema = TableContent();
  impl_->writable = false;
}

bool TableRows::IsOpen() const {
  return impl_->db != nullptr;
}

// The list belongs to the current connection: Open and Close replace its contents, so a reference
// must not be relied on across them.
const std::vector<FieldDef>& TableRows::Fields() const {
  return impl_->schema.fields;
}

const std::string& TableRows::Index() const {
  return impl_->schema.index;
}

// An empty `lead` selects all records. `records` is required, `keys` may be null; when both are
// given, entry i of one belongs to entry i of the other. After a failure they can hold the rows
// read so far, so the status must be checked first.
TableFileStatus TableRows::Find(const std::vector<std::string>& lead, std::vector<std::string>* records,
                                std::vector<int64_t>* keys) {
  records->clear();
  if (keys != nullptr) keys->clear();
  const std::vector<FieldDef>& fields = Fields();
  if (!IsOpen() || lead.size() > fields.size()) return TableFileStatus::ReadError;
  // Column 0 is rec and field i is column i. For two lead texts and three fields the statement is
  // "SELECT rec, f1, f2, f3 FROM records WHERE f1 IS ?1 AND f2 IS ?2 ORDER BY rec".
  std::string sql = "SELECT rec";
  for (size_t i = 1; i <= fields.size(); ++i) sql += ", f" + std::to_string(i);
  sql += " FROM records" + LeadCondition(lead.size(), 1) + " ORDER BY rec";
  Stmt s = Prepare(impl_->db.get(), sql);
  if (!s) return StepFailure(sqlite3_errcode(impl_->db.get()));
  std::vector<std::string> utf8;
  BindLead(s.get(), 1, lead, utf8);
  int rc;
  std::string rec, buffer;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    rec.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!AppendValue(s.get(), static_cast<int>(i) + 1, fields[i], buffer, rec))
        return TableFileStatus::Damaged;
    }
    records->push_back(rec);
    if (keys != nullptr) keys->push_back(sqlite3_column_int64(s.get(), 0));
  }
  // The loop ends on anything but a row, and only SQLITE_DONE means that the result is complete.
  return rc == SQLITE_DONE ? TableFileStatus::Ok : StepFailure(rc);
}

// `*highest` is only ever raised, never cleared, so the caller sets its starting value and can
// carry it through several calls. Both bounds are exclusive, and an empty `below` means no upper
// bound.
TableFileStatus TableRows::Highest(const std::vector<std::string>& lead, int field, const std::string& above,
                                   const std::string& below, std::string* highest) {
  const std::vector<FieldDef>& fields = Fields();
  if (!IsOpen() || lead.size() > fields.size() || field < 1 || field > static_cast<int>(fields.size()))
    return TableFileStatus::ReadError;
  const std::string column = "f" + std::to_string(field);
  // The bounds are numbered after the lead parameters: with two lead texts, `above` is ?3 and
  // `below` is ?4.
  const int bounds = static_cast<int>(lead.size()) + 1;
  std::string sql = "SELECT " + column + " FROM records" + LeadCondition(lead.size(), 1);
  // This comparison also drops empty fields, since a NULL is never greater than anything.
  sql += (lead.empty() ? " WHERE " : " AND ") + column + " > ?" + std::to_string(bounds);
  if (!below.empty()) sql += " AND " + column + " < ?" + std::to_string(bounds + 1);
  Stmt s = Prepare(impl_->db.get(), sql + " ORDER BY " + column + " DESC");
  if (!s) return StepFailure(sqlite3_errcode(impl_->db.get()));
  std::vector<std::string> utf8;
  BindLead(s.get(), 1, lead, utf8);
  sqlite3_bind_text(s.get(), bounds, above.data(), static_cast<int>(above.size()), SQLITE_STATIC);
  if (!below.empty())
    sqlite3_bind_text(s.get(), bounds + 1, below.data(), static_cast<int>(below.size()), SQLITE_STATIC);
  const FieldDef& f = fields[static_cast<size_t>(field) - 1];
  int rc;
  std::string buffer;
  std::string_view value;
  // The stored order (UTF-8) and the order of the texts differ only between two non-ASCII characters
  // at the first difference: past the first stored value that is plain ASCII and read unchanged, no
  // lower stored value can be a higher text.
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (!DecodeStoredValue(s.get(), 0, f, buffer, &value)) return TableFileStatus::Damaged;
    // The range is tested again on the decoded value, because SQL compared the stored UTF-8 bytes
    // and the two orders can differ.
    const bool in_range = value > above && (below.empty() || value < below);
    if (in_range && value > *highest) *highest = std::string(value);
    // With É5, B9 and B7 stored, É5 comes first but differs from its stored bytes, so the loop
    // goes on; B9 reads unchanged and ends it, and É5 stays the highest.
    const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (in_range && stored != nullptr && std::string_view(stored) == value) break;
  }
  // SQLITE_ROW is a success here as well: it is what `rc` holds after the early break.
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? TableFileStatus::Ok : StepFailure(rc);
}

TableFileStatus TableRows::Count(int64_t* count) {
  *count = 0;
  if (!IsOpen()) return TableFileStatus::ReadError;
  Stmt s = Prepare(impl_->db.get(), "SELECT count(*) FROM records");
  if (!s) return StepFailure(sqlite3_errcode(impl_->db.get()));
  const int rc = sqlite3_step(s.get());
  // count(*) gives one row even for an empty table, so any other result is a failure, and the
  // count stays 0.
  if (rc != SQLITE_ROW) return StepFailure(rc);
  *count = sqlite3_column_int64(s.get(), 0);
  return TableFileStatus::Ok;
}

namespace {

// The body of Apply inside its transaction; an SQLite result code (SQLITE_NOTFOUND: a key missing).
int ApplyChanges(sqlite3* db, const std::vector<FieldDef>& fields, const TableChanges& changes,
                 std::vector<int64_t>* appended_keys) {
  const size_t n = fields.size();
  int rc;
  // The steps run in a fixed order: removals by key, removals by lead, rewrites, then appends. A
  // key removed here can therefore no longer be rewritten below.
  if (!changes.removed.empty()) {
    Stmt s = Prepare(db, "DELETE FROM records WHERE rec = ?1");
    if (!s) return sqlite3_errcode(db);
    for (const int64_t key : changes.removed) {
      // A statement that has been stepped must be reset before SQLite accepts new bindings.
      sqlite3_reset(s.get());
      sqlite3_bind_int64(s.get(), 1, key);
      if ((rc = sqlite3_step(s.get())) != SQLITE_DONE) return rc;
      // Each key must hit one row. A key listed twice fails the second time, and the caller then
      // rolls everything back.
      if (sqlite3_changes(db) != 1) return SQLITE_NOTFOUND;
    }
  }
  // Unlike a key, a lead that matches no row is not an error. An empty lead removes every record.
  for (const std::vector<std::string>& lead : changes.removed_where) {
    if (lead.size() > n) return SQLITE_MISUSE;
    Stmt s = Prepare(db, "DELETE FROM records" + LeadCondition(lead.size(), 1));
    if (!s) return sqlite3_errcode(db);
    std::vector<std::string> utf8;
    BindLead(s.get(), 1, lead, utf8);
    if ((rc = sqlite3_step(s.get())) != SQLITE_DONE) return rc;
  }
  std::vector<std::string_view> cells;
  std::vector<std::string> converted;
  // ?1 is the key and field i is ?i+1, so two fields give "UPDATE records SET f1 = ?2, f2 = ?3
  // WHERE rec = ?1". All fields are written, so a record must be complete, not just its changed
  // values.
  if (!changes.rewritten.empty()) {
    std::string sql = "UPDATE records SET ";
    for (size_t i = 1; i <= n; ++i)
      sql += (i > 1 ? ", f" : "f") + std::to_string(i) + " = ?" + std::to_string(i + 1);
    Stmt s = Prepare(db, sql + " WHERE rec = ?1");
    if (!s) return sqlite3_errcode(db);
    for (const auto& [key, record] : changes.rewritten) {
      sqlite3_reset(s.get());
      sqlite3_bind_int64(s.get(), 1, key);
      BindRecord(s.get(), 2, fields, record, cells, converted);
      if ((rc = sqlite3_step(s.get())) != SQLITE_DONE) return rc;
      if (sqlite3_changes(db) != 1) return SQLITE_NOTFOUND;
    }
  }
  if (!changes.appended.empty()) {
    // The maximum is read after the removals and under the write lock, so no other connection can
    // take the same numbers. Keys 1, 2, 5 give 6 next; had 5 just been removed, 3; an empty table
    // starts at 1.
    Stmt last = Prepare(db, "SELECT coalesce(max(rec), 0) FROM records");
    if (!last) return sqlite3_errcode(db);
    if ((rc = sqlite3_step(last.get())) != SQLITE_ROW) return rc;
    int64_t next = sqlite3_column_int64(last.get(), 0) + 1;
    // Both halves grow together; two fields give "INSERT INTO records(rec, f1, f2) VALUES(?1, ?2,
    // ?3)".
    std::string names = "INSERT INTO records(rec", values = ") VALUES(?1";
    for (size_t i = 1; i <= n; ++i) {
      names += ", f" + std::to_string(i);
      values += ", ?" + std::to_string(i + 1);
    }
    Stmt s = Prepare(db, names + values + ")");
    if (!s) return sqlite3_errcode(db);
    for (const std::string& record : changes.appended) {
      sqlite3_reset(s.get());
      sqlite3_bind_int64(s.get(), 1, next);
      BindRecord(s.get(), 2, fields, record, cells, converted);
      if ((rc = sqlite3_step(s.get())) != SQLITE_DONE) return rc;
      if (appended_keys != nullptr) appended_keys->push_back(next);
      ++next;
    }
  }
  return SQLITE_OK;
}

}  // namespace

int TableRows::Apply(const TableChanges& changes, std::vector<int64_t>* appended_keys) {
  if (appended_keys != nullptr) appended_keys->clear();
  if (!IsOpen() || !impl_->writable) return kErrAccessDenied;
  if (changes.Empty()) return kErrNone;
  sqlite3* db = impl_->db.get();
  // IMMEDIATE takes the write lock at once, so a competing writer is met before any row has been
  // changed.
  int rc = Exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return SqliteError(rc);
  rc = ApplyChanges(db, Fields(), changes, appended_keys);
  // COMMIT can fail too, for instance as busy, and leaves the transaction open; the rollback below
  // covers that case as well.
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    Exec(db, "ROLLBACK");
    // Keys collected before the failure name rows that no longer exist after the rollback.
    if (appended_keys != nullptr) appended_keys->clear();
    return rc == SQLITE_NOTFOUND ? kErrGeneral : SqliteError(rc);
  }
  return kErrNone;
}

int TableRows::EnsureLeadIndex(int n) {
  if (!IsOpen() || !impl_->writable) return kErrAccessDenied;
  if (n < 1 || n > static_cast<int>(Fields().size())) return kErrGeneral;
  // The search is by name alone: an index already called records_lead is kept whatever columns it
  // covers, and `n` matters only when a new one is made.
  Stmt s = Prepare(impl_->db.get(), "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1");
  if (!s) return SqliteError(sqlite3_errcode(impl_->db.get()));
  sqlite3_bind_text(s.get(), 1, kLeadIndex, -1, SQLITE_STATIC);
  const int found = sqlite3_step(s.get());
  // The lookup statement is released before the schema is changed; its result is already in
  // `found`.
  s.reset();
  if (found == SQLITE_ROW) return kErrNone;
  if (found != SQLITE_DONE) return SqliteError(found);
  // For n = 2 this gives "CREATE INDEX records_lead ON records(f1, f2)", the columns in the order
  // in which LeadCondition tests them.
  std::string sql = std::string("CREATE INDEX ") + kLeadIndex + " ON records(";
  for (int i = 1; i <= n; ++i) sql += (i > 1 ? ", f" : "f") + std::to_string(i);
  const int rc = Exec(impl_->db.get(), sql + ")");
  return rc == SQLITE_OK ? kErrNone : SqliteError(rc);
}

}  // namespace zorw
