// The subtotals dialog from the table screen's "  Param", from the keyboard: the reduction list and
// levels of a chosen order, renumbering after Delete, the refused gap, and a narrower table after a
// wider one.
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "reports/table_screen_settings.h"
#include "screens/cds_scr_t_dialog.h"
#include "screens/cds_scr_window.h"
#include "screens_fixture.h"

namespace zorw::test {

namespace {

// Columns(3) gives S1, S2 and S3, each 4 wide.
std::vector<Column> Columns(int n) {
  std::vector<Column> cols;
  for (int i = 1; i <= n; ++i) cols.push_back({4, "S" + std::to_string(i)});
  return cols;
}

// The column count is part of the file names, so one test can show T30 and then T10 without
// overwriting either. The settings must name both files before ShowSteps() runs.
void ShowTable(TCdsScr& screen, Workstation& w, int columns) {
  const std::string table = "C:\\A_Run\\Work\\T" + std::to_string(columns) + ".Cds";
  const std::string def = "C:\\A_Run\\Work\\T" + std::to_string(columns) + ".Def";
  w.MakeTable(table, def, Columns(columns), {std::vector<std::string>(static_cast<size_t>(columns), "x")});
  CdsScrSet().table_file = table;
  CdsScrSet().def_file = def;
  screen.ShowSteps();
  screen.show();
}

// Presses a key on cell (row 1-based, column) of the dialog's grid.
void KeyOn(TCdsScrT* dialog, int row, int column, Qt::Key key) {
  // Rows are given from 1 as in the program's numbering, while the grid counts from 0; columns are
  // passed on unchanged.
  dialog->grid()->setCurrentCell(row - 1, column);
  QTest::keyClick(dialog->grid(), key);
}

}  // namespace

class SubtotalDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void orderThreeThenOneGivesThatReductionAndLevels() {
    Workstation w;
    TCdsScr screen;
    ShowTable(screen, w, 4);
    // The sum flag is set after the screen is shown and before Param(), and the dialog must pick
    // it up: field 3 is grid row 2, whose column 1 then reads "Sum".
    CdsScrSet().sum[3] = "A";
    // The script is registered first because Param() returns only after the dialog has closed.
    OnNextModal(&screen, [](QWidget* modal) {
      auto* dialog = qobject_cast<TCdsScrT*>(modal);
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->grid()->rowCount(), 4);
      QCOMPARE(dialog->grid()->item(2, 1)->text(), QStringLiteral("Sum"));
      KeyOn(dialog, 3, 2, Qt::Key_Return);  // "Str" on row 3
      // This button clears the order column, so the numbering below starts again from 001.
      QTest::keyClick(dialog->new_button(), Qt::Key_Space);
      QCOMPARE(dialog->grid()->item(0, 4)->text(), QString());
      // Return on an empty order cell gives it the next number. Row 3 comes first and gets 001,
      // row 1 gets 002, which makes the reduction {3, 1}.
      KeyOn(dialog, 3, 4, Qt::Key_Return);
      KeyOn(dialog, 1, 4, Qt::Key_Return);
      QCOMPARE(dialog->grid()->item(2, 4)->text(), QStringLiteral("001"));
      QCOMPARE(dialog->grid()->item(0, 4)->text(), QStringLiteral("002"));
      KeyOn(dialog, 2, 4, Qt::Key_Delete);  // an empty cell: nothing happens
      QTest::keyClick(dialog->close_button(), Qt::Key_Space);
    });
    screen.Param();
    QCOMPARE(screen.reduction(), (std::vector<int>{3, 1}));
    // Levels follow the chosen order, not the table's: level 1 is column 3 with its Sum and Str
    // flags, and level 2 is column 1, which has no sum.
    QCOMPARE(screen.levels()[1].Sum, std::string("A"));
    QCOMPARE(screen.levels()[1].Str, std::string("A"));
    QCOMPARE(screen.levels()[2].Sum, std::string("N"));
    // The flag switched on in the grid has also reached the shared settings, under the field's
    // number.
    QCOMPARE(CdsScrSet().str[3], std::string("A"));
    QVERIFY(!w.port.Saw("netvori souvislou radu"));
    screen.close();
  }

  void deletingNumberTwoRenumbersAndAGapIsRefused() {
    Workstation w;
    TCdsScr screen;
    ShowTable(screen, w, 3);
    OnNextModal(&screen, [&w](QWidget* modal) {
      auto* dialog = qobject_cast<TCdsScrT*>(modal);
      QVERIFY(dialog != nullptr);
      // Delete closes the gap it makes by lowering the higher numbers, so it cannot produce the
      // refused state; that is set up by hand below.
      KeyOn(dialog, 2, 4, Qt::Key_Delete);  // 001 002 003 -> 001 _ 002
      QCOMPARE(dialog->grid()->item(1, 4)->text(), QString());
      QCOMPARE(dialog->grid()->item(2, 4)->text(), QStringLiteral("002"));
      // The shown text and the dialog's data are cleared separately, since writing to either
      // directly bypasses the renumbering. What remains is 002 without 001.
      dialog->grid()->item(0, 4)->setText(QString());
      CdsScrTData().SetCell(1, 4, "");  // leaves 002 alone: a gap
      QTest::keyClick(dialog->close_button(), Qt::Key_Space);
      QVERIFY(dialog->isVisible());
      QVERIFY(w.port.Saw("Vyber sloupcu netvori souvislou radu !"));
      KeyOn(dialog, 1, 4, Qt::Key_Return);  // numbered 003; still no 1
      // The original order brings back 001 002 003, so the second attempt to close succeeds and
      // Param() can return.
      QTest::keyClick(dialog->original_button(), Qt::Key_Space);
      QTest::keyClick(dialog->close_button(), Qt::Key_Space);
    });
    screen.Param();
    QCOMPARE(screen.reduction(), (std::vector<int>{1, 2, 3}));
    screen.close();
  }

  // Both screens share one Workstation, so whatever the 30-column table leaves in the shared state
  // is still there when the 10-column one opens. The inner block destroys the first screen before
  // that.
  void aThirtyColumnTableThenATenColumnTable() {
    Workstation w;
    {
      TCdsScr screen;
      ShowTable(screen, w, 30);
      OnNextModal(&screen, [](QWidget* modal) {
        auto* dialog = qobject_cast<TCdsScrT*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->grid()->rowCount(), 30);
        QTest::keyClick(dialog->original_button(), Qt::Key_Space);
        QTest::keyClick(dialog->close_button(), Qt::Key_Space);
      });
      screen.Param();
      screen.close();
    }
    TCdsScr screen;
    ShowTable(screen, w, 10);
    // Starts as false, so the check after Param() also fails when the script never ran or stopped
    // early.
    bool closed_at_once = false;
    OnNextModal(&screen, [&](QWidget* modal) {
      auto* dialog = qobject_cast<TCdsScrT*>(modal);
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->grid()->rowCount(), 10);
      // The last row carries 010, so the order was rebuilt for ten columns and runs from 1 without
      // a gap.
      QCOMPARE(dialog->grid()->item(9, 4)->text(), QStringLiteral("010"));
      QTest::keyClick(dialog->close_button(), Qt::Key_Space);
      // Read right after the click, before the script ends: a refused close would leave the dialog
      // visible here.
      closed_at_once = !dialog->isVisible();
    });
    screen.Param();
    QVERIFY(closed_at_once);
    QVERIFY(!w.port.Saw("netvori souvislou radu"));
    QCOMPARE(screen.reduction().size(), size_t(10));
    screen.close();
  }
};

QObject* NewSubtotalDialogTest() {
  return new SubtotalDialogTest;
}

}  // namespace zorw::test

#include "subtotal_dialog_test.moc"
