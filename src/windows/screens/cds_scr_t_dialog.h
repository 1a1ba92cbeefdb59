// The subtotals, paging and reduction dialog TCdsScrT (" Mezisoucty, strankovani, redukce"): a grid
// of the table's columns with the marks "Sum", "Str", "Rad" and the order numbers "Por". The dialog
// only edits the shared grid (CdsScrTData) and checks the order numbers when it closes; the table
// screen fills it before and reads it back after.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace zorw {

class CdsScrTGrid;

class TCdsScrT : public QDialog {
  Q_OBJECT

 public:
  explicit TCdsScrT(QWidget* parent = nullptr);

  // Shows the grid's rows, sizes and places the window and runs it modally.
  int Run();
  // Redraws the cells from the shared grid.
  void Refresh();
  // A click, or Enter, on a cell (row 1-based, column 0..4).
  void Activate(int row, int column);

  QTableWidget* grid() const { return grid_; }
  QPushButton* new_button() const { return new_; }
  QPushButton* original_button() const { return original_; }
  QPushButton* close_button() const { return close_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing is refused while the order numbers do not form a continuous series.
  void done(int result) override;

 private:
  CdsScrTGrid& data_;
  QTableWidget* grid_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* original_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace zorw
