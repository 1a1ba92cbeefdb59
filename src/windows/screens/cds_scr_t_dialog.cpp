/*
 * Lets the user mark table columns and number them in a small grid. The state lives in the shared
 * CdsScrTGrid: clicks and keys reach Activate, which changes that data, and Refresh copies it back
 * into the cells. Closing goes through done, which keeps the window open until the numbers are
 * acceptable. The shared grid has to be filled before Run.
 */
#include "screens/cds_scr_t_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/messages.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"
#include "reports/table_screen_settings.h"

namespace zorw {

TCdsScrT::TCdsScrT(QWidget* parent) : QDialog(parent), data_(CdsScrTData()) {
  setWindowTitle(QStringLiteral(" Mezisoucty, strankovani, redukce"));
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QHBoxLayout;
  new_ = new QPushButton(QStringLiteral("  Novy vyber"), this);
  original_ = new QPushButton(QStringLiteral("  Puvodni stav"), this);
  close_ = new QPushButton(QStringLiteral("  Konec"), this);
  for (QPushButton* b : {new_, original_, close_}) {
    b->setAutoDefault(false);
    panel->addWidget(b);
  }
  layout->addLayout(panel);
  grid_ = new QTableWidget(0, 5, this);
  grid_->setHorizontalHeaderLabels({QStringLiteral("Nazev sloupce"), QStringLiteral("Sum"),
                                    QStringLiteral("Str"), QStringLiteral("Rad"), QStringLiteral("Por")});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  const int widths[5] = {240, 32, 32, 32, 32};
  for (int c = 0; c < 5; ++c) grid_->setColumnWidth(c, widths[c]);
  grid_->verticalHeader()->setDefaultSectionSize(21);
  grid_->installEventFilter(this);
  layout->addWidget(grid_);
  // Qt counts rows from 0 and the shared grid from 1, so the first visible line is data row 1.
  connect(grid_, &QTableWidget::cellClicked, this,
          [this](int row, int column) { Activate(row + 1, column); });
  // The buttons change only the shared data; without Refresh the cells would keep showing the old
  // marks.
  connect(new_, &QPushButton::clicked, this, [this] {
    data_.NewSelection();
    Refresh();
  });
  connect(original_, &QPushButton::clicked, this, [this] {
    data_.OriginalState();
    Refresh();
  });
  connect(close_, &QPushButton::clicked, this, [this] { Guarded([this] { accept(); }); });
}

void TCdsScrT::Refresh() {
  // One row of the shared grid, row 0, is not shown. Existing cell items are reused, so refreshing
  // keeps the current cell.
  const int rows = data_.row_count() - 1;
  grid_->setRowCount(rows);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < 5; ++c) {
      QTableWidgetItem* item = grid_->item(r - 1, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(r - 1, c, item);
      }
      item->setText(Qs(data_.Cell(r, c)));
    }
  }
}

int TCdsScrT::Run() {
  Refresh();
  const QRect screen = AvailableArea(this);
  const int rows = data_.row_count() - 1;
  // With 10 rows this is 210 + 98 = 308 pixels. A long list is held 80 pixels below the screen's
  // height and scrolls.
  const int height = std::min(rows * 21 + 21 + 40 + 37, screen.height() - 80);
  resize(418, height);
  PlaceBesideOpener(this);
  grid_->setFocus();
  // Starts on the first mark column, so Enter toggles a mark at once; in column 0 it would do
  // nothing.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 1);
  return ExecModal(*this);
}

// Columns 1 to 3 toggle, column 4 gives the row a number, and the name column is ignored without a
// redraw.
void TCdsScrT::Activate(int row, int column) {
  if (column >= 1 && column <= 3) {
    data_.ToggleMark(row, column);
  } else if (column == 4) {
    data_.NumberNext(row);
  } else {
    return;
  }
  Refresh();
}

bool TCdsScrT::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = grid_->currentRow() + 1, column = grid_->currentColumn();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Activate(row, column);
      return true;
    }
    // Delete acts only in the number column; elsewhere the key passes on.
    if (key->key() == Qt::Key_Delete && column == 4) {
      data_.DeleteNumber(row);
      Refresh();
      return true;
    }
    // Escape accepts instead of rejecting, since the changes are already in the shared data. It
    // still passes the check in done.
    if (key->key() == Qt::Key_Escape) {
      Guarded([this] { accept(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Both accept and reject end here, so no way of closing skips the check. Returning without the
// base call leaves the window open.
void TCdsScrT::done(int result) {
  if (!data_.NumbersContinuous()) {
    WarnBox("Vyber sloupcu netvori souvislou radu !\r\rZadejte vyber znovu.");
    return;
  }
  QDialog::done(result);
}

}  // namespace zorw
