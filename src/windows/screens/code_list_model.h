// The grid model of the code-list window: a table model over the editor's in-memory copy of the list
// (cells are read from it, never copied), with the headings the window gives. Cells are editable
// only while the window's edit mode is on; a committed cell goes into the copy and the `committed`
// hook runs (the window stores it then).
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

namespace zorw {

class CodeListEditor;

class CodeListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  CodeListModel(CodeListEditor& editor, QObject* parent = nullptr);

  // Windows-1250 headings, one per field.
  void SetHeadings(std::vector<std::string> headings);
  void SetEditable(bool editable) { editable_ = editable; }
  bool Editable() const { return editable_; }
  // Called after a cell was committed (row and column 0-based).
  void SetCommittedHook(std::function<void(int row, int column)> hook) { committed_ = std::move(hook); }
  // The copy changed as a whole (reloaded, sorted, rows added or removed).
  void Refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  CodeListEditor& editor_;
  std::vector<std::string> headings_;
  bool editable_ = false;
  std::function<void(int, int)> committed_;
};

}  // namespace zorw
