/*
 * Shows an engine table as a Qt grid and sorts the view through two permutations: order_ leads
 * from view row to record number and inverse_ back. Both are empty while the view follows the
 * table's own order. Reading, editing and repainting translate rows through RecNoOfRow and
 * RowOfRecNo. The permutations are sized for the record count at the time of the sort, so Reload
 * must follow when records are added or removed.
 */
#include "screens/table_grid_model.h"

#include <algorithm>
#include <numeric>

#include "common/text_helpers.h"
#include "qtbase/qt_text.h"

namespace zorw {

TableGridModel::TableGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TableGridModel::SetTable(CdsTable* table) {
  beginResetModel();
  table_ = table;
  order_.clear();
  inverse_.clear();
  endResetModel();
}

void TableGridModel::Reload() {
  beginResetModel();
  order_.clear();
  inverse_.clear();
  endResetModel();
}

void TableGridModel::RecordChanged(int rec_no) {
  const int row = RowOfRecNo(rec_no);
  if (row < 0) return;
  emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

int TableGridModel::RecNoOfRow(int row) const {
  if (table_ == nullptr || row < 0 || row >= table_->RecordCount()) return 0;
  return order_.empty() ? row + 1 : order_[static_cast<size_t>(row)];
}

// Out of range gives -1 here because 0 is a valid view row; RecNoOfRow can use 0 because records
// count from 1.
int TableGridModel::RowOfRecNo(int rec_no) const {
  if (table_ == nullptr || rec_no < 1 || rec_no > table_->RecordCount()) return -1;
  return inverse_.empty() ? rec_no - 1 : inverse_[static_cast<size_t>(rec_no) - 1];
}

void TableGridModel::sort(int column, Qt::SortOrder order) {
  if (table_ == nullptr || column < 0 || column >= table_->FieldCount()) return;
  // Views save their selection and current cell as persistent indexes on this signal, so it has to
  // come before that list is read and order_ replaced.
  emit layoutAboutToBeChanged();
  const int n = table_->RecordCount();
  const FieldKind kind = table_->Field(column + 1).kind;
  // Kinds other than text, memo and date compare as numbers; one of those three does so only when
  // flagged in numeric_, and a column past its end counts as not flagged.
  const bool numeric =
      (kind != FieldKind::Text && kind != FieldKind::Memo && kind != FieldKind::Date) ||
      (static_cast<size_t>(column) < numeric_.size() && numeric_[static_cast<size_t>(column)]);
  // The keys are worked out once per record, so the comparisons do not convert the same cell again
  // and again.
  std::vector<std::string> keys;
  std::vector<double> numbers;
  if (numeric) {
    numbers.resize(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r)
      numbers[static_cast<size_t>(r) - 1] = TextToFloat(table_->AsStringAt(r, column + 1));
  } else {
    keys.resize(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r)
      keys[static_cast<size_t>(r) - 1] = UpperCz(table_->AsStringAt(r, column + 1));
  }
  std::vector<int> rows(static_cast<size_t>(n));
  std::iota(rows.begin(), rows.end(), 1);
  const auto less = [&](int a, int b) {
    const auto i = static_cast<size_t>(a) - 1, j = static_cast<size_t>(b) - 1;
    return numeric ? numbers[i] < numbers[j] : keys[i] < keys[j];
  };
  if (order == Qt::AscendingOrder) {
    std::stable_sort(rows.begin(), rows.end(), less);
  } else {
    // Swapping the arguments, not reversing an ascending result, keeps equal records in table
    // order: values 5, 7, 5 in records 1 to 3 give 2, 1, 3.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(b, a); });
  }
  const QModelIndexList before = persistentIndexList();
  std::vector<int> old_recs;
  old_recs.reserve(static_cast<size_t>(before.size()));
  // Needs the old order_ still in place: the record number is what carries a persistent index over
  // to its new row.
  for (const QModelIndex& i : before) old_recs.push_back(RecNoOfRow(i.row()));
  order_ = std::move(rows);
  inverse_.assign(static_cast<size_t>(n), 0);
  // An order_ of {3, 1, 2} gives an inverse_ of {1, 2, 0}: record 1 is in row 1, record 2 in row 2
  // and record 3 in row 0.
  for (int row = 0; row < n; ++row) inverse_[static_cast<size_t>(order_[static_cast<size_t>(row)]) - 1] = row;
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i) {
    const int row = RowOfRecNo(old_recs[static_cast<size_t>(i)]);
    after.push_back(row < 0 ? QModelIndex() : index(row, before[i].column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

int TableGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || table_ == nullptr || !table_->Active() ? 0 : table_->RecordCount();
}

int TableGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || table_ == nullptr || !table_->Active() ? 0 : table_->FieldCount();
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || table_ == nullptr) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return Qs(table_->AsStringAt(RecNoOfRow(index.row()), index.column() + 1));
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (table_ == nullptr || !table_->Active()) return {};
  if (orientation == Qt::Vertical) {
    // The row title is the record number, not the position, so it moves with its record when the
    // view is sorted.
    return role == Qt::DisplayRole ? QVariant(RecNoOfRow(section)) : QVariant();
  }
  if (section < 0 || section >= table_->FieldCount()) return {};
  if (role == Qt::DisplayRole) return Qs(TrimRight(table_->Field(section + 1).name));
  if (role == Qt::ToolTipRole && static_cast<size_t>(section) < headings_.size())
    return Qs(Trim(headings_[static_cast<size_t>(section)]));
  return {};
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (editable_ && index.isValid()) f |= Qt::ItemIsEditable;
  return f;
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !editable_) return false;
  return StoreCell(index.row(), index.column(), Cp(value.toString()));
}

bool TableGridModel::StoreCell(int row, int column, std::string value) {
  if (table_ == nullptr || table_->ReadOnly()) return false;
  const int rec_no = RecNoOfRow(row);
  if (rec_no == 0) return false;
  // The normaliser may rewrite the value in place. It runs before Edit, so a refusal leaves no
  // open edit to cancel.
  if (normaliser_ && !normaliser_(column + 1, value)) return false;
  // Edit, SetString and Post work on the table's current record, so the table is moved to the
  // edited one and stays there.
  table_->SetRecNo(rec_no);
  table_->Edit();
  if (!table_->SetString(column + 1, value)) {
    table_->Cancel();
    return false;
  }
  table_->Post();
  // Repaints the record's row where it stands; the view is not sorted again, even if the sorted
  // column changed.
  RecordChanged(rec_no);
  return true;
}

}  // namespace zorw
