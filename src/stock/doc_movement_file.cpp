#include "stock/doc_movement_file.h"

#include "common/messages.h"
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
  table_.SetFileName(path);
  table_.SetReadOnly(false);
  if (!table_.LockFile()) return false;
  if (FileExistsQuiet(path)) {
    // The lock is held already, so the file read is the one no other writer can replace now.
    if (!table_.Open() || !TableMatchesDef(table_, ZorODefPath())) {
      table_.Close();
      return false;
    }
    dirty_ = false;
    return true;
  }
  if (!ReadDef(ZorODefPath())) {
    table_.Close();
    return false;
  }
  table_.ClearFieldDefs();
  for (const FieldDef& f : FieldsFromDef()) table_.AddFieldDef(f.name, f.kind, f.size, f.required);
  table_.SetIndexFieldNames(IndexFromDef());
  table_.CreateDataSet();
  // A new file is written by the first save; a hold that saves nothing leaves no file behind.
  dirty_ = false;
  return true;
}

bool HeldMovementFile::Save() {
  if (!table_.Active()) return false;
  if (!table_.SaveToFile(path_)) return false;
  dirty_ = false;
  return true;
}

bool HeldMovementFile::Close() {
  if (!table_.Active()) {
    table_.Close();
    return true;
  }
  bool ok = true;
  if (dirty_) ok = table_.SaveToFile(path_);
  // Saved already (or unchanged): close without a second write; this also releases the lock.
  table_.SetReadOnly(true);
  table_.Close();
  table_.SetReadOnly(false);
  dirty_ = false;
  return ok;
}

bool RowHeaderEquals(const CdsTable& table, const std::vector<std::string>& cells, int count) {
  for (int n = 1; n <= count; ++n) {
    if (table.TextView(n) != cells[n - 1]) return false;
  }
  return true;
}

}  // namespace zorw
