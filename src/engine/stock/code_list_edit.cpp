#include "stock/code_list_edit.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "tables/cds_proc.h"

namespace zorw {

namespace {

CodeListEditor::Row CurrentRow(const CdsTable& table) {
  CodeListEditor::Row row;
  row.reserve(static_cast<size_t>(table.FieldCount()));
  for (int n = 1; n <= table.FieldCount(); ++n) row.push_back(table.AsString(n));
  return row;
}

// Positions `table` on the first record holding exactly `row`; false when there is none.
bool Find(CdsTable& table, const CodeListEditor::Row& row) {
  for (table.First(); !table.Eof(); table.Next()) {
    if (CurrentRow(table) == row) return true;
  }
  return false;
}

void SetRow(CdsTable& table, const CodeListEditor::Row& row) {
  const int count = std::min(table.FieldCount(), static_cast<int>(row.size()));
  for (int n = 1; n <= count; ++n) table.SetString(n, row[static_cast<size_t>(n) - 1]);
}

}  // namespace

bool CodeListEditor::Load(const std::string& file) {
  view_.Close();
  file_ = file;
  origin_.clear();
  deleted_.clear();
  emptied_ = pending_ = false;
  // Read-only: the copy is never written back itself; Save writes the edits into the file.
  view_.SetFileName(file);
  view_.SetReadOnly(true);
  if (!view_.Open()) return false;
  for (view_.First(); !view_.Eof(); view_.Next()) origin_.emplace_back(CurrentRow(view_));
  view_.First();
  return true;
}

bool CodeListEditor::Reload() {
  const int row = view_.RecNo();
  if (!Load(file_)) return false;
  view_.SetRecNo(row);
  return true;
}

std::string CodeListEditor::Value(int row, int field) {
  if (row < 1 || row > RowCount() || field < 1 || field > FieldCount()) return "";
  view_.SetRecNo(row);
  return view_.AsString(field);
}

CodeListEditor::Row CodeListEditor::Values(int row) {
  if (row < 1 || row > RowCount()) return Row(static_cast<size_t>(FieldCount()));
  view_.SetRecNo(row);
  return CurrentRow(view_);
}

bool CodeListEditor::SetValue(int row, int field, const std::string& value) {
  if (row < 1 || row > RowCount() || field < 1 || field > FieldCount()) return false;
  view_.SetRecNo(row);
  if (view_.AsString(field) == value) return true;
  view_.Edit();
  if (!view_.SetString(field, value)) {
    view_.Cancel();
    return false;
  }
  view_.Post();
  pending_ = true;
  return true;
}

int CodeListEditor::InsertRow(int row) {
  row = std::clamp(row, 1, RowCount() + 1);
  if (row > RowCount()) {
    view_.Append();
  } else {
    view_.SetRecNo(row);
    view_.Insert();
  }
  view_.Post();
  origin_.insert(origin_.begin() + (row - 1), std::nullopt);
  pending_ = true;
  return row;
}

void CodeListEditor::DeleteRow(int row) {
  if (row < 1 || row > RowCount()) return;
  view_.SetRecNo(row);
  view_.Delete();
  const auto at = origin_.begin() + (row - 1);
  if (*at) deleted_.push_back(std::move(**at));
  origin_.erase(at);
  pending_ = true;
}

void CodeListEditor::EmptyAll() {
  view_.EmptyDataSet();
  origin_.clear();
  deleted_.clear();
  emptied_ = pending_ = true;
}

bool CodeListEditor::FindFollower(CdsTable& file, int row) {
  for (int next = row + 1; next <= RowCount(); ++next) {
    const std::optional<Row>& was = origin_[static_cast<size_t>(next) - 1];
    if (was && Find(file, *was)) return true;
  }
  return false;
}

bool CodeListEditor::Save() {
  if (!pending_) return true;
  // The file as it is now, under its writer lock until Close has stored it.
  CdsTable file("CdsCisSave");
  file.SetFileName(file_);
  file.SetReadOnly(false);
  if (!file.Open()) return false;
  if (emptied_) file.EmptyDataSet();
  for (const Row& gone : deleted_) {
    if (!emptied_ && Find(file, gone)) file.Delete();
  }
  for (int row = 1; row <= RowCount(); ++row) {
    const Row now = Values(row);
    const std::optional<Row>& was = origin_[static_cast<size_t>(row) - 1];
    if (was && *was == now) continue;
    // A changed row is changed where it still is; if another workstation changed or deleted it
    // meanwhile, the row is added, so the edit is not lost either.
    if (was && !emptied_ && Find(file, *was)) {
      file.Edit();
    } else if (!was && !emptied_ && FindFollower(file, row)) {
      // A new row goes where it was typed, so the copy reloaded keeps its order.
      file.Insert();
    } else {
      file.Append();
    }
    SetRow(file, now);
    file.Post();
  }
  if (!file.Close()) return false;
  pending_ = false;
  return Reload();
}

int LocateKeyPrefix(CdsTable& table, const std::vector<int>& keys, const std::string& text) {
  if (text.empty() || keys.empty() || table.IsEmpty()) return 0;
  TCdsProc& engine = CdsProc();
  size_t used = 0;
  int k = 0;
  for (int field : keys) {
    if (k >= 20 || used >= text.size() || field < 1 || field > table.FieldCount()) break;
    const size_t size = static_cast<size_t>(std::max(1, table.Field(field).size));
    ++k;
    engine.ProcKeys[static_cast<size_t>(k)] = CdsProcKeyX{text.substr(used, size), field};
    used += size;
  }
  if (k == 0) return 0;
  // The first record whose keys begin with the text, in the list's own order: a list not (yet)
  // sorted by its keys is found in as well as a sorted one, where this is the record LocateH finds.
  const std::string typed = text.substr(0, used);
  int rec_no = 1;
  for (table.First(); !table.Eof(); table.Next(), ++rec_no) {
    std::string joined;
    for (int n = 1; n <= k && joined.size() < typed.size(); ++n) {
      const int field = engine.ProcKeys[static_cast<size_t>(n)].I;
      joined += PadRight(table.AsString(field), std::max(1, table.Field(field).size));
    }
    if (joined.compare(0, typed.size(), typed) == 0) return rec_no;
  }
  // None: the place where the text would stand in a sorted list.
  engine.ProcKeys[static_cast<size_t>(k) + 1] = CdsProcKeyX{"", 0};
  int rec = 0, result = 3;
  engine.LocateH(table, rec, result);
  return std::clamp(rec, 1, table.RecordCount());
}

int FindFieldPrefix(CodeListEditor& editor, int after, int field, const std::string& text) {
  const std::string sought = TrimLeft(UpperCz(text));
  for (int row = std::max(0, after) + 1; row <= editor.RowCount(); ++row) {
    if (TrimLeft(UpperCz(editor.Value(row, field))).rfind(sought, 0) == 0) return row;
  }
  return 0;
}

int FindTextInRow(CodeListEditor& editor, int after, const std::string& text) {
  const std::string sought = UpperCz(text);
  for (int row = std::max(0, after) + 1; row <= editor.RowCount(); ++row) {
    for (int field = 1; field <= editor.FieldCount(); ++field) {
      if (UpperCz(editor.Value(row, field)).find(sought) != std::string::npos) return row;
    }
  }
  return 0;
}

}  // namespace zorw
