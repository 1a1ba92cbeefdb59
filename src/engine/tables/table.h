// The in-memory table (client dataset): field and index definitions, creation, opening from and
// saving to a table file (.Cds), navigation, append/edit/post/delete and field access by position.
// A table is held in memory whole; each record is one compact byte buffer. Texts are Windows-1250.
//
// Field positions are 1-based, like the field numbers of a Def. An empty value and NULL are the
// same thing ("" through AsString). A writable table bound to a file holds that file's writer lock
// from Open() (or the first save) to Close(); every save is atomic. A save into the table's own file,
// loaded under that lock, whose records kept their order (new ones after the loaded ones) applies only
// the removed, edited and appended records in place; any other save writes the whole file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_lock.h"

namespace zorw {

enum class FieldKind { Text, Memo, Real, Integer, SmallInt, Word, Boolean, Date };

// The table-file spelling of a kind ("text", "memo", "real", ...); FieldKindFromName is false for
// an unknown spelling.
const char* FieldKindName(FieldKind kind);
bool FieldKindFromName(std::string_view name, FieldKind* kind);

struct FieldDef {
  std::string name;
  FieldKind kind = FieldKind::Text;
  int size = 0;  // characters for text (values are cut to it); the Def width for memo; 0 otherwise
  bool required = false;
};

// The record-size measure of the engine for one field: size for text and memo, 8 real, 4 date and
// integer, 2 small integer and word, 1 logical.
int FieldMeasure(const FieldDef& field);

class CdsTable {
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  CdsTable() = default;
  explicit CdsTable(std::string component_name) : name_(std::move(component_name)) {}
  // Releases the lock; unsaved changes are dropped (only Close() writes, so that no save and no
  // message box can happen while an exception unwinds).
  ~CdsTable();
  CdsTable(const CdsTable&) = delete;
  CdsTable& operator=(const CdsTable&) = delete;

  // The component name ("Table1"), used in messages where the engine names a dataset.
  const std::string& Name() const { return name_; }

  // --- definitions (take effect at CreateDataSet; Open replaces them by the file's own) ---
  void ClearFieldDefs() { field_defs_.clear(); }
  void AddFieldDef(const std::string& name, FieldKind kind, int size, bool required = false);
  const std::vector<FieldDef>& FieldDefs() const { return field_defs_; }
  // Key field names joined by ";" in key order; empty for none.
  void SetIndexFieldNames(const std::string& names) { index_fields_ = names; }
  const std::string& IndexFieldNames() const { return index_fields_; }

  // --- binding and life cycle ---
  // System or host path; empty for a table that lives only in memory.
  void SetFileName(const std::string& path) { file_name_ = path; }
  const std::string& FileName() const { return file_name_; }
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  // Also true after a failed background read (FinishLoading).
  bool ReadOnly() const { return read_only_ || load_failed_; }

  // Makes the table active and empty with the current definitions. Closes it first when open.
  // False (no message) when a definition is unusable (negative size).
  bool CreateDataSet();
  // Loads the bound file whole. Writable: takes the file's writer lock first (retries and the
  // question of the open probe). False with a message when the file is missing, busy and given up,
  // not a table file, damaged or of another version; the table stays inactive then.
  bool Open();
  // With `on`, Open() reads the first records at once and the rest on a thread of its own, so that a
  // large table can be shown before it is read whole. RecordCount() is the whole count from the start;
  // whatever needs a record not read yet (or changes, saves or moves to the last record) waits for
  // the rest. Off by default.
  void SetLoadInBackground(bool on) { load_in_background_ = on; }
  // True while records are still being read in the background (never waits).
  bool Loading() const;
  // Waits for the records still being read. False when that read failed: the table then keeps the
  // records read before the failure, becomes read-only (so nothing is saved over the whole file) and
  // `message` (when given) gets the file's message, once.
  bool FinishLoading(std::string* message = nullptr);
  // Takes the writer lock of the bound file now (as Open does for a writable table); true when held,
  // otherwise false after a message (the lock's question for a busy file, else the file message).
  bool LockFile();
  bool FileLocked() const { return lock_.held(); }
  // Writes the table back when it is writable, bound to a file and changed (or newly created), then
  // releases the lock and deactivates it. False (after a warning) when the save failed; the file on
  // disk is then the previous whole table.
  bool Close();
  bool Active() const { return state_ != State::Inactive; }
  State state() const { return state_; }
  bool Modified() const { return modified_; }
  // Writes the whole table to `path` (atomically; no lock is taken). False after a warning.
  bool SaveToFile(const std::string& path);
  // Removes every record.
  void EmptyDataSet();
  // The compact record (table_record.h) of record rec_no (1-based, as stored; "" outside the table).
  std::string_view RecordAt(int rec_no) const;
  // Appends a compact record of this table's fields after the last one, as Append and Post would.
  void AppendRecord(std::string_view rec);

  // --- navigation (record numbers are 1-based; 0 when the table is empty) ---
  void First();
  void Last();
  void Next();               // past the last record: Eof
  void Prior();              // before the first record: Bof
  int MoveBy(int distance);  // records actually moved (negative backwards)
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecNo() const { return records_.empty() ? 0 : cur_ + 1; }
  void SetRecNo(int rec_no);
  int RecordCount() const { return loader_ ? loading_total_ : static_cast<int>(records_.size()); }
  bool IsEmpty() const { return records_.empty(); }

  // --- editing ---
  void Append();  // a new empty record after the last; state Insert
  void Insert();  // a new empty record before the current one; state Insert
  void Edit();    // state Edit on the current record
  void Post();    // stores the record being edited or inserted
  void Cancel();  // drops the changes of Edit/Insert
  void Delete();  // removes the current record; the next one becomes current

  // --- field access by position n (1-based), on the current (or edited) record ---
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const FieldDef& Field(int n) const { return fields_[n - 1]; }
  const std::vector<FieldDef>& Fields() const { return fields_; }
  // 1-based position of the field named `name` (case-insensitive); 0 when none.
  int FieldNo(const std::string& name) const;
  bool IsNull(int n) const;
  // Text and memo as stored; real in its shortest round-trip form with "."; integers in decimal;
  // logical "1"/"0"; date DD.MM.YYYY; "" for an empty value.
  std::string AsString(int n) const;
  // AsString of field n of record rec_no (1-based) without moving the current record; the record
  // being edited shows its edited values. "" outside the table.
  std::string AsStringAt(int rec_no, int n) const;
  // The stored bytes of a text or memo field without a copy (valid until the record changes).
  std::string_view TextView(int n) const;
  double AsFloat(int n) const;     // real and integer kinds; text read by TextToFloat; 0 when empty
  int64_t AsInteger(int n) const;  // integer kinds, logical, date as YYYYMMDD; 0 when empty
  // Sets a field of the record being edited or inserted. Text and memo: kept as given, cut to the
  // field size. Other kinds: parsed from the AsString form (real also with a decimal comma; date
  // also YYYY-MM-DD; logical also True/False); "" sets empty. False when the text does not parse
  // or is out of the kind's range (the field is left unchanged).
  bool SetString(int n, std::string_view value);
  void SetFloat(int n, double value);     // real; integer kinds rounded
  void SetInteger(int n, int64_t value);  // integer kinds, logical, real
  void SetNull(int n);

 private:
  const std::string& CurrentBuffer() const;
  std::string& EditBuffer();
  void SetCell(int n, std::string_view bytes);
  std::string_view Cell(int n) const;
  std::string FormatCell(int n, std::string_view bytes) const;
  void AdoptDefinitions();
  bool SaveTo(const std::string& path, bool report, bool locked);
  // Waits for the background read when record `index` (0-based) has not been read yet.
  void Need(int index) const {
    if (loader_ && index >= static_cast<int>(records_.size())) JoinLoader();
  }
  void JoinLoader() const;
  void StopLoader();
  bool OpenInBackground();
  // The in-place save into the own file: kErrNone when done, another error code when it cannot be
  // used or failed (the file is then as before and the whole-file write follows).
  int SaveInPlace();
  void ForgetKeys() const;

  std::string name_;
  std::vector<FieldDef> field_defs_;
  std::string index_fields_;
  std::string file_name_;
  bool read_only_ = false;

  std::vector<FieldDef> fields_;  // definitions of the active table
  // One encoded buffer per record; mutable because a const access may adopt the records read in the
  // background.
  mutable std::vector<std::string> records_;
  std::string edit_;  // the record being edited or inserted
  State state_ = State::Inactive;
  int cur_ = 0;
  int insert_at_ = 0;  // where Post puts an inserted record
  bool eof_ = true, bof_ = true;
  bool modified_ = false;
  FileWriterLock lock_;
  struct Loader;  // the read of the records after the first ones (table.cpp)
  struct LoaderDeleter {
    void operator()(Loader* loader) const;
  };
  bool load_in_background_ = false;
  mutable std::unique_ptr<Loader, LoaderDeleter> loader_;
  int loading_total_ = 0;             // the whole record count while loader_ runs
  mutable std::string load_failure_;  // the message of a failed background read, until taken
  mutable bool load_failed_ = false;
  // Where the records lie in the own file, for saves that change only what changed: per record its
  // stored key (rec), negated when edited since, 0 when new; the keys of stored records deleted since;
  // and the file's stamp (table_rows.h) when the keys describe it. Mutable like records_: the keys
  // of the records read in the background arrive with them.
  mutable std::vector<int64_t> keys_;
  mutable std::vector<int64_t> removed_;
  mutable std::string stamp_;
};

}  // namespace zorw
