// The table browser's window TKvadra: one table with its Def, read-only, in the grid model of the
// table screen; find by key or text (after the current row, in the order shown), sort by a clicked
// column (only the view is sorted), copy the selected rows (or all) to the clipboard in the table
// screen's text form, and print through the text report and the output dialog. A list file's tables
// are offered in a box at the top.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

#include "browser/browser_args.h"
#include "tables/table.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zorw {

class TableGridModel;

class TKvadra : public QMainWindow {
  Q_OBJECT

 public:
  explicit TKvadra(BrowserRequest request, QWidget* parent = nullptr);
  ~TKvadra() override;

  // Opens entry i of the request; false (after its message) when the table or its Def cannot be
  // read or do not match; the grid is then empty.
  bool OpenEntry(int i);

  void FindKey();
  void FindText();
  void CopyRows();
  void Print();

  QTableView* grid() const { return grid_; }
  TableGridModel* model() const { return model_; }
  QLineEdit* search_edit() const { return search_; }
  QComboBox* table_box() const { return table_box_; }
  QLabel* status_label() const { return status_; }
  QPushButton* button(const QString& caption) const;
  CdsTable& table() { return table_; }
  // The record of the current row (0: none).
  int current_rec_no() const;
  // The output dialog runs through this (tests replace it; default: modal TVyst).
  std::function<void(const std::string& report_file)> show_output;

 private:
  void RefreshStatus();
  void GoToRow(int row, int column);

  BrowserRequest request_;
  CdsTable table_{"Kvadra"};
  std::string def_file_;
  TableGridModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* table_box_ = nullptr;
  QLabel* status_ = nullptr;
  QList<QPushButton*> buttons_;
};

// The program: reads the arguments, opens the window and runs it. Exit 0 after a normal close; 1
// when the table cannot be shown; 2 for arguments of no known form (each after its message).
int RunKvadra(const std::vector<std::string>& args);

}  // namespace zorw
