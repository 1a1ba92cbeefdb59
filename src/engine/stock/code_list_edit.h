// A code list open in the code-list editor: an in-memory copy of the list for showing, searching and
// editing, and the edits made on it since the last save. Save applies those edits to the list file
// as it is at that moment, under the list's writer lock (a changed row is found by its values as
// loaded, a deleted row likewise, a new row is appended), so two workstations editing one list never
// lose each other's rows. The copy is then reloaded from the file. Rows and fields are 1-based.
// Texts are Windows-1250.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tables/table.h"

namespace zorw {

class CodeListEditor {
 public:
  using Row = std::vector<std::string>;

  // Loads `file` (a missing or unreadable file: the table engine's message, false). Drops any
  // unsaved edits.
  bool Load(const std::string& file);
  // Loads the file again (keeps the current row number within range).
  bool Reload();
  bool Loaded() const { return view_.Active(); }
  const std::string& FileName() const { return file_; }

  // The in-memory copy, for reading and for locating (its current record moves freely); change it
  // only through the members below.
  CdsTable& View() { return view_; }
  int RowCount() const { return view_.RecordCount(); }
  int FieldCount() const { return view_.FieldCount(); }
  const FieldDef& Field(int field) const { return view_.Field(field); }
  std::string Value(int row, int field);
  Row Values(int row);

  // Edits of the copy, remembered until Save. SetValue cuts a text to the field size; false when
  // the row or field does not exist or the value does not fit the field's kind.
  bool SetValue(int row, int field, const std::string& value);
  // An empty row before `row`; RowCount() + 1 appends. Returns the new row's number.
  int InsertRow(int row);
  void DeleteRow(int row);
  // Every row goes (the whole list is emptied at the next save).
  void EmptyAll();
  bool Pending() const { return pending_; }

  // Applies the edits to the file under its writer lock and reloads the copy. A new row is stored
  // before the row that follows it in the copy (at the end when none does), so the reloaded copy
  // keeps the order the rows were shown in while no other workstation changed the list. True when
  // nothing was pending or the edits are stored; false when the lock or the save failed (after the
  // engine's message): the file is as before and the edits stay pending.
  bool Save();

 private:
  // Positions `file` on the first loaded row after copy row `row` that it still holds; false when
  // none.
  bool FindFollower(CdsTable& file, int row);

  // Row `row`'s values as loaded from the file; nullopt for a row added since.
  std::vector<std::optional<Row>> origin_;
  std::vector<Row> deleted_;  // loaded rows deleted since
  bool emptied_ = false;
  bool pending_ = false;
  std::string file_;
  CdsTable view_{"CdsCis"};
};

// The incremental search of the editor: `text` cut into pieces as long as the key fields `keys`
// (at most 20) in turn, until it is used up; the first record, in the table's order, whose key
// fields begin with the pieces, whether or not the table is sorted by them; when none does, the
// record LocateH stops on. 0 for an empty text, no keys or an empty table. Moves the table's current
// record.
int LocateKeyPrefix(CdsTable& table, const std::vector<int>& keys, const std::string& text);

// "Vyhledani podle klice": from the row after `after`, the first row whose value in `field`,
// upper-cased (Czech table) and without leading blanks, begins with `text` upper-cased and without
// leading blanks; 0 when none.
int FindFieldPrefix(CodeListEditor& editor, int after, int field, const std::string& text);
// "Vyhledani retezce": from the row after `after`, the first row in which any field, upper-cased,
// contains `text` upper-cased; 0 when none.
int FindTextInRow(CodeListEditor& editor, int after, const std::string& text);

}  // namespace zorw
