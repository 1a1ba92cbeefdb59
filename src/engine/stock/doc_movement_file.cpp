#include "stock/doc_movement_file.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "stock/doc_columns.h"
#include "stock/zor_proc.h"
#include "tables/cds_proc.h"
#include "tables/def_file.h"
#include "tables/table_layout.h"

namespace zorw {

HeldMovementFile::~HeldMovementFile() {
  Close();
}

bool HeldMovementFile::Open(const std::string& path) {
  Close();
  path_ = path;
  lock_.SetFileName(path);
  lock_.SetReadOnly(false);
  if (!lock_.LockFile()) return false;
  const DataFile state = DataFileAt(path);
  if (state == DataFile::kUnreadable) {
    Close();
    return false;
  }
  if (state == DataFile::kFile) {
    // The lock is held already, so no other writer changes the file from here on.
    int error = 0;
    const TableFileStatus status = store_.Open(path, true, &error);
    if (status != TableFileStatus::Ok) {
      WarnBox(TableFileMessage(status, ShownPath(path), error));
      Close();
      return false;
    }
    if (!FieldsMatchDef(store_.Fields(), path, ZorODefPath())) {
      Close();
      return false;
    }
    fields_ = store_.Fields();
    index_ = store_.Index();
    // Finding a document's rows by its identification; a file that cannot take the index is only
    // slower.
    store_.EnsureLeadIndex(kDocIdentCells);
  } else {
    if (!ReadDef(ZorODefPath())) {
      Close();
      return false;
    }
    fields_ = FieldsFromDef();
    index_ = IndexFromDef();
  }
  open_ = true;
  return true;
}

bool HeldMovementFile::Failed(TableFileStatus status) {
  WarnBox(TableFileMessage(status, ShownPath(path_)));
  return false;
}

void HeldMovementFile::NewRows(CdsTable& rows) const {
  rows.Close();
  rows.SetFileName("");
  rows.ClearFieldDefs();
  for (const FieldDef& f : fields_) rows.AddFieldDef(f.name, f.kind, f.size, f.required);
  rows.SetIndexFieldNames(index_);
  rows.CreateDataSet();
}

bool HeldMovementFile::Rows(const std::vector<std::string>& lead, CdsTable& rows) {
  NewRows(rows);
  if (!open_ || !store_.IsOpen()) return open_;
  std::vector<std::string> records;
  const TableFileStatus status = store_.Find(lead, &records);
  if (status != TableFileStatus::Ok) return Failed(status);
  for (const std::string& rec : records) rows.AppendRecord(rec);
  rows.First();
  return true;
}

bool HeldMovementFile::Highest(const std::vector<std::string>& lead, int field, const std::string& above,
                               const std::string& below, std::string* highest) {
  if (!open_ || !store_.IsOpen()) return open_;
  const TableFileStatus status = store_.Highest(lead, field, above, below, highest);
  return status == TableFileStatus::Ok || Failed(status);
}

bool HeldMovementFile::LeadsJoinedAs(int count, const std::string& joined,
                                     std::vector<std::vector<std::string>>* leads) {
  leads->clear();
  if (count > static_cast<int>(fields_.size())) return false;
  size_t width = 0;
  for (int n = 0; n < count; ++n) width += static_cast<size_t>(fields_[static_cast<size_t>(n)].size);
  if (joined.size() == width) {
    // Stored texts are never longer than their field, so only full-width values join to this length.
    std::vector<std::string> lead;
    size_t at = 0;
    for (int n = 0; n < count; ++n) {
      const size_t size = static_cast<size_t>(fields_[static_cast<size_t>(n)].size);
      lead.push_back(joined.substr(at, size));
      at += size;
    }
    leads->push_back(lead);
    return true;
  }
  CdsTable& table = Table();
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<std::string> lead;
    std::string text;
    for (int n = 1; n <= count; ++n) {
      lead.emplace_back(table.TextView(n));
      text += lead.back();
    }
    if (text == joined && std::find(leads->begin(), leads->end(), lead) == leads->end())
      leads->push_back(lead);
  }
  return true;
}

bool HeldMovementFile::Replace(const std::vector<std::vector<std::string>>& removed, CdsTable& appended,
                               TableChanges* changes) {
  if (!open_) return false;
  TableChanges applied;
  applied.removed_where = removed;
  for (int r = 1; r <= appended.RecordCount(); ++r) applied.appended.emplace_back(appended.RecordAt(r));
  whole_read_ = false;
  whole_.Close();
  int error = kErrNone;
  if (store_.IsOpen()) {
    error = store_.Apply(applied);
  } else {
    // The period's first save writes the file whole, then keeps changing it in place.
    error = WriteTableFile(path_, fields_, index_, applied.appended, true);
    if (error == kErrNone) {
      applied.removed_where.clear();
      const TableFileStatus status = store_.Open(path_, true, &error);
      if (status == TableFileStatus::Ok) store_.EnsureLeadIndex(kDocIdentCells);
    }
  }
  if (error != kErrNone) {
    WarnBox("Chyba:" + IntText(error, 5) + "\r\rNepodarilo se ulozit soubor:\r\r" + ShownPath(path_) +
            "\r\rPuvodni obsah souboru zustal zachovan !");
    return false;
  }
  if (changes != nullptr) *changes = std::move(applied);
  return true;
}

CdsTable& HeldMovementFile::Table() {
  if (whole_read_) return whole_;
  whole_read_ = true;
  if (open_ && FileExistsQuiet(path_)) {
    whole_.SetFileName(path_);
    whole_.SetReadOnly(true);
    if (whole_.Open()) return whole_;
  }
  NewRows(whole_);
  return whole_;
}

bool HeldMovementFile::Close() {
  whole_.Close();
  whole_read_ = false;
  store_.Close();
  // Nothing is pending: close without a write; this releases the lock.
  lock_.SetReadOnly(true);
  lock_.Close();
  lock_.SetReadOnly(false);
  fields_.clear();
  open_ = false;
  return true;
}

bool RowHeaderEquals(const CdsTable& table, const std::vector<std::string>& cells, int count) {
  for (int n = 1; n <= count; ++n) {
    if (table.TextView(n) != cells[n - 1]) return false;
  }
  return true;
}

}  // namespace zorw
