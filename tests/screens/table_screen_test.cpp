// The table screen from the keyboard: finds, editing and saving, the keys of edit mode, the edit
// permission switch (administrators only), the Ctrl+F2 copy, the clipboard and the text report.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "access/login.h"
#include "reports/table_screen_settings.h"
#include "screens/cds_scr_window.h"
#include "screens/table_grid_model.h"
#include "screens_fixture.h"

namespace zorw::test {

namespace {

const char* const kTable = "C:\\A_Run\\Work\\Sklad.Cds";
const char* const kDef = "C:\\A_Run\\Work\\Sklad.Def";

// The records are deliberately out of key order, and the keys share beginnings (A1 and A10, B2 and
// B20), so a search by "b" has two matches with another record between them. Only the second
// column has the check mode 'V'.
void MakeStock(const Workstation& w) {
  w.MakeTable(
      kTable, kDef, {{6, "Kod"}, {12, "Nazev", 'V'}, {4, "Mj"}},
      {{"A1", "SROUB", "KS"}, {"B2", "MATICE", "KS"}, {"A10", "PODLOZKA", "KG"}, {"B20", "VRUT", "KS"}});
}

// Sets the shared settings first, since ShowSteps() works from them. With the default "N" the edit
// button stays disabled; "a" and "A" both enable it.
void Show(TCdsScr& screen, const char* permission = "N") {
  CdsScrSettings& s = CdsScrSet();
  s.table_file = kTable;
  s.def_file = kDef;
  s.edit_permission = permission;
  screen.ShowSteps();
  screen.show();
  QVERIFY(QTest::qWaitForWindowExposed(&screen));
  // The window must be exposed before focus is given, because TypeCell later finds the cell editor
  // through the application's focus widget.
  screen.grid()->setFocus();
}

// Types into the grid: the first key opens the cell editor, the rest goes to the editor.
void TypeCell(TCdsScr& screen, const QString& text) {
  // For "matka" the grid receives "m", which opens the editor and moves the focus there; "atka"
  // and Return then go to the editor. This needs edit mode, otherwise no editor opens and the
  // focus stays where it was.
  QTest::keyClicks(screen.grid(), text.left(1));
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace

class TableScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void findsStartAfterTheCurrentRecord() {
    Workstation w;
    MakeStock(w);
    TCdsScr screen;
    Show(screen);
    QCOMPARE(screen.row_label()->text(), QStringLiteral("Radek: 00000001"));
    QTest::keyClicks(screen.search_edit(), QStringLiteral("b"));
    // The key search ignores case and matches the beginning of the value: from record 1, "b" finds
    // B2 in record 2. The next Return starts after it, passes A10 and stops at B20 in record 4.
    QTest::keyClick(screen.search_edit(), Qt::Key_Return);  // key first
    QCOMPARE(screen.current_rec_no(), 2);
    QTest::keyClick(screen.search_edit(), Qt::Key_Return);
    QCOMPARE(screen.current_rec_no(), 4);
    screen.search_edit()->setText(QStringLiteral("dlo"));
    screen.GoTo(1, 1);
    // This search matches inside a value and in other columns too: "dlo" is found in PODLOZKA, so
    // the cursor moves to record 3 and also to column 2.
    QTest::keyClick(screen.button(QStringLiteral("  Najit ret.")), Qt::Key_Space);
    QCOMPARE(screen.current_rec_no(), 3);
    QCOMPARE(screen.current_column(), 2);
    QCOMPARE(screen.column_label()->text(), QStringLiteral("Sloupec: 0002"));
    // The key search looks in the current column, now 2, where no value begins with "DLO". A
    // failed search warns and leaves the cursor where it was.
    QTest::keyClick(screen.button(QStringLiteral("  Najit klic")), Qt::Key_Space);  // "DLO" in column 2: none
    QVERIFY(w.port.Saw("-Udaj nebyl nalezen !"));
    QCOMPARE(screen.current_rec_no(), 3);
    screen.close();
  }

  void editSaveAndReopen() {
    Workstation w;
    MakeStock(w);
    {
      TCdsScr screen;
      Show(screen, "a");
      QVERIFY(screen.button(QStringLiteral("  Oprava"))->isEnabled());
      // Pause switches edit mode on; the permission alone only enables it.
      QTest::keyClick(screen.grid(), Qt::Key_Pause);
      QVERIFY(screen.edit_mode());
      screen.GoTo(2, 2);
      TypeCell(screen, QStringLiteral("matka"));
      QCOMPARE(screen.current_column(), 3);  // Enter moved on
      // Closing stores the table, fills CdsScrResult() with the last record and resets the
      // settings. The next Show() therefore has to name the files and the permission again.
      screen.close();
      QVERIFY(CdsScrResult().changed);
      QCOMPARE(CdsScrResult().rec_no, 2);
      QCOMPARE(CdsScrSet().table_file, std::string());  // reset after closing
    }
    // Indices count from 0 here, so this is record 2, column 2. The five letters are padded with
    // seven spaces to the column width of 12.
    QCOMPARE(
        w.Rows(kTable)[1][1],
        std::string(
            "MATKA       "));  // upper-cased (check mode "V"), padded  // the check mode "V" upper-cased it
    TCdsScr again;
    Show(again);
    QCOMPARE(again.model()->data(again.model()->index(1, 1)).toString(), QStringLiteral("MATKA       "));
    QVERIFY(!again.button(QStringLiteral("  Oprava"))->isEnabled());
    QTest::keyClick(again.grid(), Qt::Key_Pause);  // no permission: nothing happens
    QVERIFY(!again.edit_mode());
    again.close();
  }

  void editKeys() {
    Workstation w;
    MakeStock(w);
    TCdsScr screen;
    Show(screen, "A");
    QTest::keyClick(screen.grid(), Qt::Key_Pause);
    // F9 on the first record empties the cell and moves on.
    screen.GoTo(1, 1);
    // There is no record above the first one to copy from, so the cell is emptied. Record 2 is
    // checked as well, to show that moving on did not change it.
    QTest::keyClick(screen.grid(), Qt::Key_F9);
    QCOMPARE(screen.table().AsStringAt(1, 1), std::string());
    QCOMPARE(screen.table().AsStringAt(2, 1), std::string("B2"));
    // F9 further down copies the record above.
    screen.GoTo(3, 3);
    // Record 3 held "KG" and takes "KS" from record 2, padded to the width of 4.
    QTest::keyClick(screen.grid(), Qt::Key_F9);
    QCOMPARE(screen.table().AsStringAt(3, 3), std::string("KS  "));  // normalised to the column width
    // Ctrl+C then Ctrl+V copies one cell.
    screen.GoTo(4, 2);
    QTest::keyClick(screen.grid(), Qt::Key_C, Qt::ControlModifier);
    // The copied text is held without its padding; pasting pads it again to the 12 characters of
    // the target column.
    QCOMPARE(screen.internal_clipboard(), std::string("VRUT"));
    screen.GoTo(1, 2);
    QTest::keyClick(screen.grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(screen.table().AsStringAt(1, 2), std::string("VRUT        "));
    // Enter in the last column of the last record appends an empty record.
    screen.GoTo(4, 3);
    // Record 4 and column 3 are the last ones, so there is no next cell: the table grows from 4 to
    // 5 records and the cursor goes to the first column of the new one.
    QTest::keyClick(screen.grid(), Qt::Key_Return);
    QCOMPARE(screen.table().RecordCount(), 5);
    QCOMPARE(screen.current_rec_no(), 5);
    QCOMPARE(screen.current_column(), 1);
    // Alt+Delete empties the table after the question.
    w.port.Script({Answer::Yes});
    // The answer has to be scripted before the key is pressed, because the question is asked while
    // the key is being handled.
    QTest::keyClick(screen.grid(), Qt::Key_Delete, Qt::AltModifier);
    QVERIFY(w.port.Saw("Skutecne chcete zrusit obsah souboru ?"));
    QCOMPARE(screen.table().RecordCount(), 0);
    screen.close();
    // Rows() reads the file again, so this checks what closing stored and not the table in memory.
    QVERIFY(w.Rows(kTable).empty());
  }

  // Qt runs the test once for each row added here. The column names must equal the variable names
  // given to QFETCH.
  void switchingThePermissionNeedsAnAdministrator_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("administrator") << "Admin" << true;
    QTest::newRow("store keeper") << "Sklad" << false;
    QTest::newRow("manager") << "Sprav" << false;
  }
  void switchingThePermissionNeedsAnAdministrator() {
    QFETCH(QString, status);
    QFETCH(bool, allowed);
    Workstation w;
    MakeStock(w);
    // The Workstation starts as "Admin", so the status is replaced after it is built and before
    // the key that checks it.
    CurrentIdentity().status = status.toStdString();
    TCdsScr screen;
    Show(screen);
    // Show() left the permission at "N", so an enabled edit button can only come from this key.
    QTest::keyClick(screen.grid(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(screen.button(QStringLiteral("  Oprava"))->isEnabled(), allowed);
    QCOMPARE(w.port.Saw("Pro tuto oblast nemate opravneni !"), !allowed);
    // Pause is pressed in every row, so a refused switch must also keep edit mode off and not
    // merely grey out the button.
    QTest::keyClick(screen.grid(), Qt::Key_Pause);
    QCOMPARE(screen.edit_mode(), allowed);
    screen.close();
  }

  void ctrlF2WritesTheCopyAndClipboardHoldsTheGrid() {
    Workstation w;
    MakeStock(w);
    TCdsScr screen;
    Show(screen);
    QTest::keyClick(screen.grid(), Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(w.port.Saw("Tabulka byla ulozena do souboru:"));
    // The copy lies beside the table, with "_CdsScr" added to its name, and holds all four
    // records.
    QCOMPARE(w.Rows("C:\\A_Run\\Work\\Sklad_CdsScr.Cds").size(), size_t(4));
    QTest::keyClick(screen.button(QStringLiteral("  Schranka")), Qt::Key_Space);
    const QString text = QGuiApplication::clipboard()->text();
    // Values are padded to the widths 6, 12 and 4 and separated by one space, so "Kod" takes 7
    // characters. The heading ends right after its last column, while a record has one more space
    // there: "Mj" plus two spaces, but "KS" plus three. An empty line separates the two.
    QVERIFY(text.startsWith(QStringLiteral("Kod    Nazev        Mj  \r\n\r\nA1     SROUB        KS   \r\n")));
    screen.close();
  }

  void sestavaIGoesToTheOutputDialogAndTheHooksStayOff() {
    Workstation w;
    MakeStock(w);
    TCdsScr screen;
    std::string shown;
    // Takes the place of the output dialog and keeps the report's path, so no window opens and the
    // file can be read afterwards.
    screen.show_output = [&](const std::string& file, const std::string&) { shown = file; };
    Show(screen);
    QVERIFY(!screen.button(QStringLiteral("  Sestava II"))->isEnabled());
    QVERIFY(!screen.button(QStringLiteral("  Word"))->isEnabled());
    QTest::keyClick(screen.button(QStringLiteral("  Sestava I")), Qt::Key_Space);
    // The report's name is "S" followed by the table's name, in the folder that the Workstation
    // created.
    QCOMPARE(shown, std::string("C:\\A_Run\\Sestavy\\SSklad.Ses"));
    QVERIFY(w.Read(shown).find("PODLOZKA") != std::string::npos);
    screen.close();
  }

  void aMissingTableClosesTheScreenWithTheWarning() {
    Workstation w;
    MakeStock(w);
    // The settings are filled in here because Show() would name the existing table and wait for a
    // window that is about to close itself.
    CdsScrSet().table_file = "C:\\A_Run\\Work\\Nic.Cds";
    CdsScrSet().def_file = kDef;
    TCdsScr screen;
    screen.ShowSteps();
    screen.show();
    // Polls with the event loop running, since the screen may close only after show() has
    // returned.
    QTRY_VERIFY(!screen.isVisible());
    QVERIFY(w.port.Saw("Nic.Cds"));
    // A normal close empties this name, as editSaveAndReopen checks; after a failed opening it
    // stays.
    QCOMPARE(CdsScrSet().table_file, std::string("C:\\A_Run\\Work\\Nic.Cds"));  // not reset
  }
};

QObject* NewTableScreenTest() {
  return new TableScreenTest;
}

}  // namespace zorw::test

#include "table_screen_test.moc"
