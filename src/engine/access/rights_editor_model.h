// The non-window logic of the rights editor THesloP: 199 rows of user name, password and role. A stored
// password is shown as a fixed mask and kept as its hash; typing in the cell sets a new one (hashed at
// once); an untouched cell keeps the stored hash.
#pragma once

#include <array>
#include <string>

#include "access/rights_file.h"

namespace zorw {

class RightsEditorModel {
 public:
  static constexpr int kRows = 199;
  static constexpr int kMaxCellChars = 64;  // longer names and roles are cut, so 199 rows always fit
  static constexpr const char* kPasswordMask = "********";

  explicit RightsEditorModel(std::string rights_path = kRightsFile);

  // On show: false (the window closes at once) unless the current status is "Admin" or the user is
  // the general administrator. Deletes C:\A_Run\Uzivatele\QZor_{user name}.J, clears the rows and
  // loads the rights file into them.
  bool Open();

  const std::string& Name(int row) const { return rows_.at(row).name; }
  const std::string& Role(int row) const { return rows_.at(row).role; }
  // kPasswordMask for a row with a password, "" for one without.
  std::string PasswordShown(int row) const;
  bool HasPassword(int row) const { return !rows_.at(row).password_hash.empty(); }

  // Cell edits; false (cell unchanged) for a text holding a character the file cannot store.
  bool SetName(int row, const std::string& text);
  bool SetRole(int row, const std::string& text);
  // Typed text in the password cell: a new hash ("" typed clears the password).
  bool SetPassword(int row, const std::string& typed);

  // Insert: an empty row at `row`, the rows below move down, the last row is lost.
  void InsertRow(int row);
  // Ctrl+Del: asks "Naozaj chceme riadok zrusit ?"; on Yes the rows below move up. True when deleted.
  bool AskDeleteRow(int row);

  // On close: rows from the first down to the first blank name, trimmed, are written. A file that
  // cannot be created or closed shows its message and ends the program.
  void Save();

 private:
  std::string rights_path_;
  std::array<RightsRecord, kRows> rows_{};
};

}  // namespace zorw
