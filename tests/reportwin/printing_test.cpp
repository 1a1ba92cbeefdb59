// Printing of report texts: graphic printing to PDF files (pages, range, long pages, width
// refusal), text printing into a file byte for byte, and rows per page from a printer.
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPrinter>
#include <QTest>
#include <filesystem>

#include "dialogs/report_printer.h"
#include "reports/print_settings.h"
#include "reports/ses_output.h"
#include "reportwin_fixture.h"
#include "reportwin_tests.h"

namespace zorw::test {
namespace {

// Sets the paper and orientation outright, so that widths and row counts do not depend on the
// default printer of the machine. Orientation 0 is portrait and 1 landscape.
void ToPdf(QPrinter& printer, const std::string& path, int orientation = 0) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::A4));
  ApplyOrientation(printer, orientation);
}

}  // namespace

// The slots call the printing functions straight, without a dialog, and judge them by the returned
// value, the messages at the scripted port and the output itself.
class PrintingTest : public QObject {
  Q_OBJECT

 private slots:
  void graphicPagesFollowTheRange_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("firstShown");
    QTest::addColumn<int>("lastShown");
    QTest::newRow("whole report, range beyond it") << 3 << 1 << 100 << 1 << 3;
    QTest::newRow("middle pages") << 5 << 2 << 4 << 2 << 4;
    // A start past the end moves back to the last page: pages 7 to 100 of 3 become 3 to 3, so one
    // page is printed and not none.
    QTest::newRow("from beyond the end") << 3 << 7 << 100 << 3 << 3;
    QTest::newRow("one page report") << 1 << 1 << 1 << 1 << 1;
  }
  void graphicPagesFollowTheRange() {
    QFETCH(int, pages);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, firstShown);
    QFETCH(int, lastShown);
    Workstation w;
    const std::string pdf = w.Pdf("range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, pdf);
    const PrintResult r =
        PrintGraphic(printer, ReportQFont(PrintSettings().Font), MakeReport(pages, 20), {from, to}, 4, 2);
    QCOMPARE(r.outcome, PrintOutcome::kPrinted);
    QCOMPARE(r.range.from, firstShown);
    QCOMPARE(r.range.to, lastShown);
    const int expected = lastShown - firstShown + 1;
    QCOMPARE(r.printed_pages, expected);
    QCOMPARE(PdfPageCount(pdf), expected);
    for (int i = 0; i < expected; ++i) {
      // PDF pages count from 1, report pages from the start of the range: for 2 to 4, PDF page 1
      // must show Strana 002.
      const QString text = PdfPageText(pdf, i + 1);
      QVERIFY2(text.contains(QStringLiteral("Strana %1").arg(firstShown + i, 3, 10, QLatin1Char('0'))),
               qPrintable(text.left(200)));
      // The last line proves the page is whole; the next check proves that the following report
      // page has not run onto it.
      QVERIFY(text.contains(QStringLiteral("radek 020")));
      QVERIFY(!text.contains(QStringLiteral("Strana %1").arg(firstShown + i + 1, 3, 10, QLatin1Char('0'))));
    }
  }

  void marginsPlaceTheLines_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("defaults") << 4 << 2;
    QTest::newRow("wide left margin") << 20 << 0;
    QTest::newRow("deep top margin") << 0 << 10;
  }
  void marginsPlaceTheLines() {
    QFETCH(int, left);
    QFETCH(int, top);
    Workstation w;
    const QFont font = ReportQFont(PrintSettings().Font);
    const auto print = [&](const std::string& pdf, int l, int t) {
      QPrinter printer(QPrinter::HighResolution);
      ToPdf(printer, pdf);
      QCOMPARE(PrintGraphic(printer, font, MakeReport(1, 3), {1, 1}, l, t).outcome, PrintOutcome::kPrinted);
    };
    print(w.Pdf("flush.pdf"), 0, 0);
    print(w.Pdf("margins.pdf"), left, top);
    // This printer prints nothing. It is the device the font is measured on, so that fm counts in
    // the same pixels as the printed pages.
    QPrinter printer(QPrinter::HighResolution);
    const QFontMetrics fm(font, &printer);
    // One device pixel in points, the unit of PdfWordBox: at 1200 dots per inch it is 72 / 1200 =
    // 0.06.
    const double points = 72.0 / printer.resolution();
    const QRectF flush = PdfWordBox(w.Pdf("flush.pdf"), 1, QStringLiteral("Strana"));
    const QRectF moved = PdfWordBox(w.Pdf("margins.pdf"), 1, QStringLiteral("Strana"));
    // An empty box means the word was not found. Two empty boxes would pass the check for a zero
    // margin, so they are ruled out first.
    QVERIFY(!flush.isEmpty() && !moved.isEmpty());
    // The left margin in widths of "O", the top margin in heights of "O".
    QVERIFY(qAbs(moved.left() - flush.left() - left * fm.horizontalAdvance(QLatin1Char('O')) * points) < 0.5);
    // The flush print is subtracted, so the offset of the letters within their line cancels out;
    // half a point is left for rounding.
    QVERIFY(qAbs(moved.top() - flush.top() - top * fm.height() * points) < 0.5);
    // Lines follow each other by the height of "O" plus 2 device pixels.
    const QRectF second = PdfWordBox(w.Pdf("margins.pdf"), 1, QStringLiteral("radek"));
    QVERIFY(qAbs(second.top() - moved.top() - (fm.height() + 2) * points) < 0.5);
  }

  void longReportPageGoesOnOverPrintedPages() {
    Workstation w;
    const std::string pdf = w.Pdf("long.pdf");
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, pdf);
    const QFont font = ReportQFont(PrintSettings().Font);
    // Lines that fit one printed page by the drawing rule: from the top margin to the bottom limit.
    const QFontMetrics fm(font, &printer);
    const int height = printer.pageRect(QPrinter::DevicePixel).toRect().height();
    // The top margin of 2 lines passed to PrintGraphic below is repeated here, and the same height
    // is kept free at the bottom.
    const int top = fm.height() * 2 + 1, bottom = height - 2 * fm.height() - 1;
    // Divides by the line step and rounds up. With a height of 10 the step is 12; a space of 100
    // gives (100 + 11) / 12 = 9 lines, starting at 0, 12 and so on to 96.
    const int per_page = (bottom - top + fm.height() + 1) / (fm.height() + 2);
    // With the first line this makes 2 * per_page + 6 lines, so two sheets are full and 6 lines go
    // to a third. The range counts report pages, of which there is one.
    const PrintResult r = PrintGraphic(printer, font, MakeReport(1, per_page * 2 + 5), {1, 100}, 4, 2);
    QCOMPARE(r.outcome, PrintOutcome::kPrinted);
    QCOMPARE(r.printed_pages, 3);
    QCOMPARE(PdfPageCount(pdf), 3);
    QVERIFY(PdfPageText(pdf, 3).contains(
        QStringLiteral("radek %1").arg(per_page * 2 + 5, 3, 10, QLatin1Char('0'))));
  }

  // A margin of 500 line heights lies below the end of the sheet. Printing must still move on, one
  // line to a sheet: the first line and 3 more give 4 pages.
  void hugeTopMarginStillPrintsEveryLine() {
    Workstation w;
    const std::string pdf = w.Pdf("margin.pdf");
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, pdf);
    const PrintResult r =
        PrintGraphic(printer, ReportQFont(PrintSettings().Font), MakeReport(1, 3), {1, 1}, 4, 500);
    QCOMPARE(r.outcome, PrintOutcome::kPrinted);
    QCOMPARE(r.printed_pages, 4);
  }

  void wideReportIsRefused_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("refused");
    QTest::newRow("fits portrait") << 100 << 0 << 8 << false;
    // The same 150 characters pass in landscape in the next row, and the 100 that pass at 8 pt
    // fail at 12, so the width has to be measured in the print font against the paper.
    QTest::newRow("too wide portrait") << 150 << 0 << 8 << true;
    QTest::newRow("fits landscape") << 150 << 1 << 8 << false;
    QTest::newRow("too wide with a larger font") << 100 << 0 << 12 << true;
  }
  void wideReportIsRefused() {
    QFETCH(int, width);
    QFETCH(int, orientation);
    QFETCH(int, fontSize);
    QFETCH(bool, refused);
    Workstation w;
    const std::string pdf = w.Pdf("wide.pdf");
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, pdf, orientation);
    ReportFont font;
    font.Size = fontSize;
    const PrintResult r = PrintGraphic(printer, ReportQFont(font), MakeReport(2, 5, width), {1, 100}, 4, 2);
    QCOMPARE(r.outcome == PrintOutcome::kTooWide, refused);
    QCOMPARE(w.port.Saw(kReportTooWide), refused);
    // A refusal has to come before painting starts, or an output file would be left behind.
    QCOMPARE(std::filesystem::exists(pdf), !refused);
  }

  void textIntoFileByteForByte_data() {
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QByteArray>("expected");
    // Three pages parted by lines holding a form feed. The two bytes above 127 must come out
    // unchanged, as no text conversion may take place.
    const QByteArray report("A1\r\nA2\r\n\f\r\nB1 \x9a\xe8\r\n\f\r\nC1\r\n");
    QTest::newRow("all pages, feeds without margin")
        << report << 1 << 100 << 2 << QByteArray("  A1\r\n  A2\r\n\f\r\n  B1 \x9a\xe8\r\n\f\r\n  C1\r\n");
    QTest::newRow("middle page keeps its feed")
        << report << 2 << 2 << 0 << QByteArray("B1 \x9a\xe8\r\n\f\r\n");
    QTest::newRow("from beyond the end") << report << 9 << 100 << 1 << QByteArray(" C1\r\n");
    QTest::newRow("LF only report gets CR LF")
        << QByteArray("x\ny\n") << 1 << 1 << 3 << QByteArray("   x\r\n   y\r\n");
  }
  void textIntoFileByteForByte() {
    QFETCH(QByteArray, report);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, margin);
    QFETCH(QByteArray, expected);
    Workstation w;
    const PrintResult r =
        PrintText(report.toStdString(), {from, to}, margin, "", "C:\\A_Run\\Sestavy\\Tisk.Prn");
    QCOMPARE(r.outcome, PrintOutcome::kPrinted);
    QCOMPARE(QByteArray::fromStdString(w.Read("C:\\A_Run\\Sestavy\\Tisk.Prn")), expected);
  }

  void textToQueueGoesRawThroughLp_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("printed");
    QTest::newRow("queue takes the job") << 0 << true;
    QTest::newRow("queue refuses the job") << 1 << false;
  }
  void textToQueueGoesRawThroughLp() {
    QFETCH(int, exitCode);
    QFETCH(bool, printed);
    Workstation w;
    // A stand-in for lp that keeps its arguments and the file it was given.
    const QString bin = QString::fromStdString(w.map.root()) + "/bin";
    QDir().mkpath(bin);
    QFile script(bin + "/lp");
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Called as lp -d queue -o raw file, so $5 is the spool file. It is copied because the
    // original is removed before the test can look.
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1/args\"\ncat \"$5\" > \"%1/data\"\nexit %2\n")
            .arg(bin)
            .arg(exitCode)
            .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + path);
    const PrintResult r = PrintText("A\r\n\f\r\nB \xe8\r\n", {1, 100}, 2, "Sklad Tiskarna", "");
    // Put back before the checks, because a failing check leaves the slot at once and later tests
    // need PATH to find pdfinfo.
    qputenv("PATH", path);
    QCOMPARE(r.outcome == PrintOutcome::kPrinted, printed);
    QCOMPARE(w.port.Saw("Textovy tisk se nezdaril !"), !printed);
    QFile args(bin + "/args"), data(bin + "/data");
    QVERIFY(args.open(QIODevice::ReadOnly) && data.open(QIODevice::ReadOnly));
    const QStringList given = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(given.mid(0, 4), (QStringList{"-d", "Sklad Tiskarna", "-o", "raw"}));
    QCOMPARE(data.readAll(), QByteArray("  A\r\n\f\r\n  B \xe8\r\n"));
    // The spool file is gone once the queue has the job.
    QVERIFY(!w.Exists("C:\\A_Run\\Work\\T_P_Tisk.Prn"));
  }

  void textToMissingQueueProgramIsReported() {
    Workstation w;
    const QByteArray path = qgetenv("PATH");
    // With no lp to start there is no exit code at all; this must end in the same message as a
    // refused job, with the spool file removed.
    qputenv("PATH", "/nonexistent");
    const PrintResult r = PrintText("x\r\n", {1, 1}, 0, "Tiskarna1", "");
    qputenv("PATH", path);
    QCOMPARE(r.outcome, PrintOutcome::kFailed);
    QVERIFY(w.port.Saw("Textovy tisk se nezdaril !"));
    QVERIFY(!w.Exists("C:\\A_Run\\Work\\T_P_Tisk.Prn"));
  }

  void rowsPerPageFromThePrinter_data() {
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("orientation");
    QTest::newRow("8 pt portrait") << 8 << 0;
    QTest::newRow("8 pt landscape") << 8 << 1;
    QTest::newRow("12 pt portrait") << 12 << 0;
    QTest::newRow("4 pt portrait capped") << 4 << 0;
  }
  void rowsPerPageFromThePrinter() {
    QFETCH(int, fontSize);
    QFETCH(int, orientation);
    // Nothing is painted here; the printer only supplies its resolution and printable area.
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, "/dev/null", orientation);
    ReportFont font;
    font.Size = fontSize;
    const QFont qfont = ReportQFont(font);
    const int rows = RowsPerPageFor(printer, qfont);
    const double line = QFontMetrics(qfont, &printer).height() + 2;
    const double fit = printer.pageRect(QPrinter::DevicePixel).height() / line;
    QVERIFY(rows >= 1 && rows <= kMaxRowsPerPage);
    // fit is a fraction and rows a whole number. Below the cap the result must be the nearest one:
    // 84.7 less 4 is 80.7, so 81 passes and 80 does not.
    if (fit - 4 > kMaxRowsPerPage + 1) {
      QCOMPARE(rows, kMaxRowsPerPage);
    } else {
      // The lines of the font that fit the printable height, less 4.
      QVERIFY2(std::abs(fit - 4 - rows) <= 0.5, qPrintable(QStringLiteral("%1 %2").arg(fit).arg(rows)));
    }
    // A point is a point on paper: 8 pt on A4 portrait gives roughly 80 lines as the default says.
    if (fontSize == 8 && orientation == 0) QVERIFY(rows > 70 && rows < 95);
  }
};

QObject* NewPrintingTest() {
  return new PrintingTest;
}

}  // namespace zorw::test

#include "printing_test.moc"
