/*
 * Edits the rights in a fixed table in memory: Open fills it from the file, the edits change only
 * the rows, and Save writes them back. Rows must be filled from the top without gaps, because Save
 * stops at the first blank name. An invalid row index throws from rows_.at.
 */
#include "access/rights_editor_model.h"

#include <vector>

#include "access/login.h"
#include "access/password_hash.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/local_paths.h"
#include "config/organisation.h"
#include "platform/file_system.h"

namespace zorw {
namespace {

// With names and roles cut to 64 bytes and a libsodium hash of at most 127, a row takes up to 64 +
// 127 + 64 + 4 = 259 bytes; 199 rows and the header make 51,571, below the 65,536 limit.
std::string Cell(const std::string& text) {
  return text.size() > static_cast<size_t>(RightsEditorModel::kMaxCellChars)
             ? text.substr(0, RightsEditorModel::kMaxCellChars)
             : text;
}

}  // namespace

RightsEditorModel::RightsEditorModel(std::string rights_path) : rights_path_(std::move(rights_path)) {}

bool RightsEditorModel::Open() {
  const LoginIdentity& identity = CurrentIdentity();
  if (identity.status != "Admin" && !identity.general_admin) return false;
  // A name that could not stand in a file name has no marker file; it must not reach another path.
  if (UnsafeFileNameChar(identity.user_name) == 0) {
    DeleteFileQuiet(std::string(kLocalUsers) + "\\QZor_" + identity.user_name + ".J");
  }
  // Cleared first, so rows from an earlier Open do not remain below a shorter list.
  rows_.fill(RightsRecord{});
  const std::vector<RightsRecord> records = LoadRights(rights_path_);
  for (size_t i = 0; i < records.size() && i < rows_.size(); ++i) rows_[i] = records[i];
  return true;
}

std::string RightsEditorModel::PasswordShown(int row) const {
  return HasPassword(row) ? kPasswordMask : "";
}

bool RightsEditorModel::SetName(int row, const std::string& text) {
  if (!RightsFieldStorable(text)) return false;
  rows_.at(row).name = Cell(text);
  return true;
}

bool RightsEditorModel::SetRole(int row, const std::string& text) {
  if (!RightsFieldStorable(text)) return false;
  rows_.at(row).role = Cell(text);
  return true;
}

bool RightsEditorModel::SetPassword(int row, const std::string& typed) {
  RightsRecord& r = rows_.at(row);
  if (typed.empty()) {
    r.password_hash.clear();
    return true;
  }
  std::string hash = HashPassword(typed);
  // Tested before the assignment: a failed hash stored as "" would turn the row into one without a
  // password.
  if (hash.empty()) return false;
  r.password_hash = std::move(hash);
  return true;
}

void RightsEditorModel::InsertRow(int row) {
  // Runs from the bottom up, so a row is copied before it is overwritten; the other direction
  // would repeat one row to the end.
  for (int i = kRows - 1; i > row; --i) rows_.at(i) = rows_.at(i - 1);
  rows_.at(row) = RightsRecord{};
}

// The row is accessed before the question, so an invalid index throws without asking.
bool RightsEditorModel::AskDeleteRow(int row) {
  (void)rows_.at(row);
  if (!AskYesNo("Naozaj chceme riadok zrusit ?")) return false;
  for (int i = row; i < kRows - 1; ++i) rows_.at(i) = rows_.at(i + 1);
  rows_.at(kRows - 1) = RightsRecord{};
  return true;
}

void RightsEditorModel::Save() {
  std::vector<RightsRecord> records;
  for (const RightsRecord& r : rows_) {
    // With names in rows 0, 1 and 3, only rows 0 and 1 are written.
    if (IsBlank(r.name)) break;
    // CheckLogin compares a trimmed name exactly, so a name stored with outer spaces could not log
    // in.
    records.push_back({Trim(r.name), r.password_hash, Trim(r.role)});
  }
  switch (WriteRightsFile(rights_path_, records)) {
    case RightsWriteResult::Ok:
      return;
    case RightsWriteResult::CreateFailed:
    case RightsWriteResult::TooLarge:
    case RightsWriteResult::Unstorable:
      WarnBox("Nepodarilo se zalozit soubor:\r\r     " + ShownPath(rights_path_));
      break;
    case RightsWriteResult::CloseFailed:
      WarnBox("Nepodarilo se uzavrit soubor:\r\r     " + ShownPath(rights_path_));
      break;
  }
  EndProgram(1);
}

}  // namespace zorw
