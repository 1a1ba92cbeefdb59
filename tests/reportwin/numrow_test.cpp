// The print page settings dialog TNumRow: showing it with a missing or damaged NumRowFont.Dat, the
// rows box, closing (rows capped, orientation text), and rows and orientation from a printer.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "dialogs/numrow_dialog.h"
#include "dialogs/report_printer.h"
#include "reports/print_settings.h"
#include "reportwin_fixture.h"
#include "reportwin_tests.h"

namespace zorw::test {

// Each slot builds its own Workstation, which resets the shared print settings, so no slot leans
// on what an earlier one saved. A slot whose name ends in _data only fills a table; Qt Test runs
// the slot of the same name once per row.
class NumRowTest : public QObject {
  Q_OBJECT

 private slots:
  void showingCreatesAMissingFile() {
    Workstation w;
    TNumRow dialog;
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("  Zadej pocet radku tistene stranky !"));
    // No settings file is on the drive here, so Prepare has to write the default record itself,
    // and without a message to the user.
    dialog.Prepare();
    QVERIFY(w.port.messages().empty());
    QCOMPARE(w.Read(kNumRowFontFile), EncodeNumRowRecord(PrintPageSettings{}));
    QCOMPARE(dialog.rows_edit()->text(), QStringLiteral("080"));
    QCOMPARE(dialog.orientation_box()->currentText(), QStringLiteral("H - Na vysku"));
    QCOMPARE(dialog.file_label()->text(), QStringLiteral("C:\\A_Run\\PomSoub\\NumRowFont.Dat"));
  }

  void showingLoadsOrRepairsTheFile_data() {
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("orientation");
    QTest::newRow("stored settings") << false << "066"
                                     << "V - Na sirku";
    // Forty bytes of x are no valid record, so the defaults 080 and H must be shown instead of the
    // 66 rows and orientation 1 that the good file holds.
    QTest::newRow("short file") << true << "080"
                                << "H - Na vysku";
  }
  void showingLoadsOrRepairsTheFile() {
    QFETCH(bool, damaged);
    QFETCH(QString, rows);
    QFETCH(QString, orientation);
    Workstation w;
    // Both values differ from the defaults, so a Prepare that failed to read the file would show
    // up in the boxes.
    PrintPageSettings stored;
    stored.NumRow = 66;
    stored.Orientation = 1;
    w.Put(kNumRowFontFile, damaged ? std::string(40, 'x') : EncodeNumRowRecord(stored));
    TNumRow dialog;
    dialog.Prepare();
    // Comparing with the flag checks both ways: the message must come for a damaged file and must
    // stay away for a good one.
    QCOMPARE(w.port.Saw("je poskozen !"), damaged);
    QCOMPARE(dialog.rows_edit()->text(), rows);
    QCOMPARE(dialog.orientation_box()->currentText(), orientation);
    QCOMPARE(static_cast<int>(w.Read(kNumRowFontFile).size()), kNumRowRecordSize);
  }

  void closingStoresRowsAndOrientation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("across");
    // The cap acts at closing, not on leaving the box: 200 still stands in the box, while 150 goes
    // into the file.
    QTest::newRow("200 rows capped at 150") << "200"
                                            << "200"
                                            << "H - Na vysku" << 150 << 0;
    // The x is dropped and the remaining 07 is filled up to three digits, 007, which is stored as
    // 7.
    QTest::newRow("digits only") << "07x"
                                 << "007"
                                 << "H - Na vysku" << 7 << 0;
    QTest::newRow("first three characters") << "0456"
                                            << "045"
                                            << "V - Na sirku" << 45 << 1;
    // Leading blanks and small letters in the orientation text must still give 1.
    QTest::newRow("lower-case v is landscape") << "60"
                                               << "060"
                                               << "  v - na sirku" << 60 << 1;
  }
  void closingStoresRowsAndOrientation() {
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, orientation);
    QFETCH(int, rows);
    QFETCH(int, across);
    Workstation w;
    TNumRow dialog;
    dialog.Prepare();
    dialog.rows_edit()->setText(typed);
    // setText sends no focus event, so the box's exit handling, which cuts and pads the text, is
    // started by hand.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.rows_edit(), &out);
    QCOMPARE(dialog.rows_edit()->text(), left);
    dialog.orientation_box()->setCurrentText(orientation);
    dialog.confirm_button()->click();
    const std::optional<PrintPageSettings> stored = ReadNumRowFile();
    QVERIFY(stored.has_value());
    QCOMPARE(stored->NumRow, rows);
    QCOMPARE(stored->Orientation, across);
    QCOMPARE(PrintSettings().NumRow, rows);
  }

  void enterInTheRowsBoxCloses() {
    Workstation w;
    TNumRow dialog;
    dialog.Prepare();
    // Shown without exec, so the test keeps control and can read visibility and result after the
    // key press.
    dialog.show();
    dialog.rows_edit()->setText(QStringLiteral("9"));
    QTest::keyClick(dialog.rows_edit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadNumRowFile()->NumRow, 9);
  }

  void printerGivesRowsAndOrientation_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("orientationText");
    QTest::newRow("portrait 8 pt") << 0 << 8 << "H - Na vysku";
    QTest::newRow("landscape 8 pt") << 1 << 8 << "V - Na sirku";
    QTest::newRow("portrait 10 pt") << 0 << 10 << "H - Na vysku";
  }
  void printerGivesRowsAndOrientation() {
    QFETCH(int, orientation);
    QFETCH(int, fontSize);
    QFETCH(QString, orientationText);
    Workstation w;
    // This must follow the Workstation, whose constructor puts the default settings back.
    PrintSettings().Font.Size = fontSize;
    TNumRow dialog;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ApplyOrientation(printer, orientation);
    dialog.ApplyPrinter(printer);
    // This slot checks that the count reaches the box and the file; the count itself is tested
    // with printing.
    const int rows = RowsPerPageFor(printer, ReportQFont(PrintSettings().Font));
    QCOMPARE(dialog.rows_edit()->text(), QString::fromStdString(RowsBoxText(rows)));
    QCOMPARE(dialog.orientation_box()->currentText(), orientationText);
    // Across the page fewer lines fit; a larger font fits fewer lines.
    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setPageSize(QPageSize(QPageSize::A4));
    ApplyOrientation(other, 1 - orientation);
    const int others = RowsPerPageFor(other, ReportQFont(PrintSettings().Font));
    // The other printer was turned the opposite way by 1 - orientation, so the comparison swaps
    // with the row: portrait must have more rows than landscape in both.
    QVERIFY(orientation == 0 ? rows > others : rows < others);
    dialog.confirm_button()->click();
    QCOMPARE(ReadNumRowFile()->NumRow, rows);
    QCOMPARE(ReadNumRowFile()->Orientation, orientation);
  }
};

QObject* NewNumRowTest() {
  return new NumRowTest;
}

}  // namespace zorw::test

#include "numrow_test.moc"
