// The grid model of the table screen and the table browser: a Qt table model read straight from the
// engine's in-memory table (no copy of the cells), with the column names as titles, the Def's
// headings as their hints and an optional view order for sorting by a column (the table itself is
// never reordered). Editing goes through the table: the record is edited, the cell normalised by
// the owner's rule and posted.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "tables/table.h"

namespace zorw {

class TableGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Normalises the value typed into column n (1-based); false refuses it.
  using Normaliser = std::function<bool(int column, std::string& value)>;

  explicit TableGridModel(QObject* parent = nullptr);

  // Shows `table` (not owned; may be null). Resets the view order.
  void SetTable(CdsTable* table);
  CdsTable* table() const { return table_; }
  // The Def's headings, one per column (hints of the column titles); may be empty.
  void SetHeadings(std::vector<std::string> headings) { headings_ = std::move(headings); }
  // Columns (0-based) sorted as numbers (the Def's number types); others by their upper-cased text.
  void SetNumericColumns(std::vector<bool> numeric) { numeric_ = std::move(numeric); }
  void SetEditable(bool editable) { editable_ = editable; }
  bool editable() const { return editable_; }
  void SetNormaliser(Normaliser normaliser) { normaliser_ = std::move(normaliser); }
  // The table changed under the model (records added or removed, emptied, reopened).
  void Reload();
  // Cells of one record changed.
  void RecordChanged(int rec_no);

  // Sorts the view by a column (text order of the shown values, stable); the table is not changed.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  bool sorted() const { return !order_.empty(); }
  // View row (0-based) <-> record number (1-based; 0 when out of range).
  int RecNoOfRow(int row) const;
  int RowOfRecNo(int rec_no) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // A value written into a cell by the owner (Ctrl+V, F9, normalising): normalised, stored, posted.
  // False when the table refuses it.
  bool StoreCell(int row, int column, std::string value);

 private:
  CdsTable* table_ = nullptr;
  std::vector<std::string> headings_;
  std::vector<bool> numeric_;
  std::vector<int> order_;    // view row -> record number; empty: table order
  std::vector<int> inverse_;  // record number - 1 -> view row
  bool editable_ = false;
  Normaliser normaliser_;
};

}  // namespace zorw
