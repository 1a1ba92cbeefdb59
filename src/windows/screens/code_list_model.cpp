/*
 * Maps Qt's 0-based cells onto the editor's 1-based rows and fields, so cell (0, 0) is Value(1,
 * 1). While no list is loaded both counts are 0 and a view finds no cells to ask for. A typed
 * value goes through setData to the editor, and only an accepted one repaints the cell and then
 * runs the hook.
 */
#include "screens/code_list_model.h"

#include "qtbase/qt_text.h"
#include "stock/code_list_edit.h"

namespace zorw {

CodeListModel::CodeListModel(CodeListEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor) {}

void CodeListModel::SetHeadings(std::vector<std::string> headings) {
  headings_ = std::move(headings);
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void CodeListModel::Refresh() {
  // The rows live in the editor, so there is nothing to rebuild here; the reset makes the views
  // drop their indexes and ask again.
  beginResetModel();
  endResetModel();
}

int CodeListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !editor_.Loaded() ? 0 : editor_.RowCount();
}

int CodeListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !editor_.Loaded() ? 0 : editor_.FieldCount();
}

QVariant CodeListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return Qs(editor_.Value(index.row() + 1, index.column() + 1));
}

QVariant CodeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section >= 0 && section < static_cast<int>(headings_.size()))
    return Qs(headings_[static_cast<size_t>(section)]);
  // Columns beyond the given headings fall back to the field's name: with 2 headings and 3 fields,
  // section 2 shows Field(3).name.
  if (section >= 0 && section < columnCount()) return Qs(editor_.Field(section + 1).name);
  return {};
}

Qt::ItemFlags CodeListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (editable_) f |= Qt::ItemIsEditable;
  return f;
}

bool CodeListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !editable_) return false;
  if (!editor_.SetValue(index.row() + 1, index.column() + 1, Cp(value.toString()))) return false;
  emit dataChanged(index, index);
  if (committed_) committed_(index.row(), index.column());
  return true;
}

}  // namespace zorw
