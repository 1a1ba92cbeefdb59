// The movement file held for writing across several document operations: its writer lock is taken
// before the file is read and kept until the last save, so that numbering a document and saving it
// (with its follow-up documents) cannot interleave with another workstation's save.
//
// Documents are read and saved a few rows at a time through the row store (table_rows.h): a save
// removes the rows of the documents it replaces and appends the new rows after the last one, in one
// transaction in place, so its cost does not grow with the month's movements. The whole table is
// read only for operations that need all of it (Table()).
#pragma once

#include <string>
#include <vector>

#include "tables/table.h"
#include "tables/table_rows.h"

namespace zorw {

class HeldMovementFile {
 public:
  HeldMovementFile() = default;
  ~HeldMovementFile();
  HeldMovementFile(const HeldMovementFile&) = delete;
  HeldMovementFile& operator=(const HeldMovementFile&) = delete;

  // Takes the writer lock of `path` (retries and the retry question of the open probe), then opens the
  // file and checks its fields against ZorO.Def, or takes the fields of ZorO.Def when it is missing
  // (the file is written by the first save). False after a message when the lock was given up, the
  // file could not be read or its fields are not those of ZorO.Def.
  bool Open(const std::string& path);
  bool IsOpen() const { return open_; }
  const std::string& Path() const { return path_; }
  const std::vector<FieldDef>& Fields() const { return fields_; }

  // The rows whose fields 1..lead.size() hold the texts `lead`, in file order, into `rows` (made an
  // in-memory table of the file's fields). False after a message when the file could not be read.
  bool Rows(const std::vector<std::string>& lead, CdsTable& rows);
  // The highest text of field `field` in those rows between `above` and `below` (TableRows::Highest).
  // False after a message.
  bool Highest(const std::vector<std::string>& lead, int field, const std::string& above,
               const std::string& below, std::string* highest);
  // The leading `count` texts of every row whose fields 1..count, joined, read `joined`.
  bool LeadsJoinedAs(int count, const std::string& joined, std::vector<std::vector<std::string>>* leads);
  // `rows` made an empty in-memory table of the file's fields, for rows to append.
  void NewRows(CdsTable& rows) const;

  // Removes the rows whose leading fields hold one of `removed` and appends the records of `appended`
  // (a table of the file's fields) after the last row, in one transaction; a missing file is written
  // with them. `changes` gets what was applied. False after a warning; the file is then as before.
  bool Replace(const std::vector<std::vector<std::string>>& removed, CdsTable& appended,
               TableChanges* changes = nullptr);

  // The whole table, read at the first call after Open or a change (read-only; the lock stays here).
  CdsTable& Table();
  // Releases the lock. Always true (every change was written by Replace).
  bool Close();

 private:
  bool Failed(TableFileStatus status);
  CdsTable lock_{"ZorO"};   // holds the writer lock
  CdsTable whole_{"ZorO"};  // Table()
  TableRows store_;
  std::vector<FieldDef> fields_;
  std::string index_;
  std::string path_;
  bool open_ = false;
  bool whole_read_ = false;
};

// Fields of the movement file's rows 1..H (1-based) equal `cells` 0..H-1.
bool RowHeaderEquals(const CdsTable& table, const std::vector<std::string>& cells, int count);

}  // namespace zorw
