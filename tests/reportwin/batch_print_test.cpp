// The print command of zorw-batch, run in-process: PDF pages and range, raw text into a file, the
// print page settings' orientation, the width refusal, missing printers and usage errors.
#include <QTest>
#include <filesystem>
#include <sstream>

#include "batch/batch.h"
#include "dialogs/report_printer.h"
#include "reports/print_settings.h"
#include "reports/ses_output.h"
#include "reportwin_fixture.h"
#include "reportwin_tests.h"

namespace zorw::test {
namespace {

constexpr const char* kReport = "C:\\Data\\R.Ses";

// What one run left behind. The code starts at -1, which no test expects, so a value that was
// never set cannot pass for a result.
struct BatchRun {
  int code = -1;
  std::string out, err;
};

// Runs the print command on kReport with the given options after the fixed arguments. The drive
// map of the Workstation goes in first, so that the command finds the files the test has put on
// the mapped drives. Both streams are caught as text for the checks.
BatchRun Print(Workstation& w, std::vector<std::string> options) {
  std::vector<std::string> args = {"--drives", w.map.map(), "print", kReport};
  args.insert(args.end(), options.begin(), options.end());
  std::ostringstream out, err;
  BatchRun run;
  run.code = batch::RunBatch(args, out, err, false);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace

// The tests tell three exit codes apart: 0 for a finished print, 1 for a print that could not be
// made, and 2 for options that do not fit together or have bad values.
class BatchPrintTest : public QObject {
  Q_OBJECT

 private slots:
  void pdfPagesMatchTheReport_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("range");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("shown");
    QTest::newRow("defaults print every page") << 4 << QStringList{} << 4 << QStringLiteral(" 001 - 004");
    QTest::newRow("range") << 4 << QStringList{"--from", "2", "--to", "3"} << 2
                           << QStringLiteral(" 002 - 003");
    // Both ends lie beyond the last page and are pulled back to it, so page 2 of 2 is printed
    // alone instead of nothing.
    QTest::newRow("range clamped") << 2 << QStringList{"--from", "5", "--to", "900"} << 1
                                   << QStringLiteral(" 002 - 002");
  }
  void pdfPagesMatchTheReport() {
    QFETCH(int, pages);
    QFETCH(QStringList, range);
    QFETCH(int, expected);
    QFETCH(QString, shown);
    Workstation w;
    w.Put(kReport, MakeReport(pages, 30));
    const std::string pdf = w.Pdf("batch.pdf");
    std::vector<std::string> options = {"--pdf", pdf};
    for (const QString& o : range) options.push_back(o.toStdString());
    const BatchRun run = Print(w, options);
    QCOMPARE(run.code, 0);
    QVERIFY(QString::fromStdString(run.out).contains(shown));
    QCOMPARE(PdfPageCount(pdf), expected);
    // No partial file may stay beside the finished PDF.
    QVERIFY(!std::filesystem::exists(pdf + ".part"));
  }

  void textIntoFileByteForByte_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    // The margin goes before text lines but not before form feeds. The byte e8 has to arrive
    // unchanged, which is why the expected output is held as bytes and not as a QString.
    QTest::newRow("default margin 4")
        << QStringList{} << QByteArray("    A1\r\n\f\r\n    B1 \xe8\r\n\f\r\n    C1\r\n");
    // A page that is followed by another is sent with its closing form feed, even when the range
    // ends there.
    QTest::newRow("page 2, margin 0")
        << QStringList{"--from", "2", "--to", "2", "--left-margin", "0"} << QByteArray("B1 \xe8\r\n\f\r\n");
  }
  void textIntoFileByteForByte() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    Workstation w;
    w.Put(kReport, "A1\r\n\f\r\nB1 \xe8\r\n\f\r\nC1\r\n");
    std::vector<std::string> args = {"--text", "--out", "C:\\Data\\R.Prn"};
    for (const QString& o : options) args.push_back(o.toStdString());
    const BatchRun run = Print(w, args);
    QCOMPARE(run.code, 0);
    QCOMPARE(QByteArray::fromStdString(w.Read("C:\\Data\\R.Prn")), expected);
  }

  void orientationComesFromThePrintSettings() {
    Workstation w;
    // 150 characters fit an A4 page in 8 points only across.
    w.Put(kReport, MakeReport(1, 5, 150));
    const std::string pdf = w.Pdf("across.pdf");
    BatchRun run = Print(w, {"--pdf", pdf});
    // Without a settings record the page stands upright and the report is refused; neither the PDF
    // nor its partial file may be left.
    QCOMPARE(run.code, 1);
    QVERIFY(QString::fromStdString(run.err).contains(QString::fromLatin1(kReportTooWide)));
    QVERIFY(!std::filesystem::exists(pdf));
    QVERIFY(!std::filesystem::exists(pdf + ".part"));
    PrintPageSettings across;
    across.Orientation = 1;
    // Only this record changes between the two runs, so the second one succeeds because of the
    // orientation alone.
    w.Put(kNumRowFontFile, EncodeNumRowRecord(across));
    run = Print(w, {"--pdf", pdf});
    QCOMPARE(run.code, 0);
    QCOMPARE(PdfPageCount(pdf), 1);
  }

  void missingPrinterOrReportFails_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("withReport");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown printer") << QStringList{"--printer", "Nikde-Zadna"} << true
                                     << QStringLiteral("Tiskarna Nikde-Zadna neni k dispozici !");
    // The report is looked for and missed, so nothing is ever written to the target given here.
    QTest::newRow("missing report") << QStringList{"--pdf", "/dev/null"} << false
                                    << QStringLiteral("nebyl nalezen");
  }
  void missingPrinterOrReportFails() {
    QFETCH(QStringList, options);
    QFETCH(bool, withReport);
    QFETCH(QString, message);
    Workstation w;
    if (withReport) w.Put(kReport, MakeReport(1, 3));
    std::vector<std::string> args;
    for (const QString& o : options) args.push_back(o.toStdString());
    const BatchRun run = Print(w, args);
    QCOMPARE(run.code, 1);
    QVERIFY2(QString::fromStdString(run.err).contains(message), run.err.c_str());
  }

  void noDefaultPrinterFails() {
    if (DefaultPrinterName()) QSKIP("this desktop has a default printer; nothing may be printed on it");
    Workstation w;
    w.Put(kReport, MakeReport(1, 3));
    // Neither run names a printer, a PDF or an output file, so graphic and text printing both fall
    // back on the default printer and must report that there is none.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--text"}}) {
      const BatchRun run = Print(w, options);
      QCOMPARE(run.code, 1);
      QVERIFY(QString::fromStdString(run.err).contains(QStringLiteral("Neni nastavena zadna tiskarna !")));
    }
  }

  void usageErrors_data() {
    QTest::addColumn<QStringList>("options");
    // Two targets at once contradict each other.
    QTest::newRow("printer and pdf") << QStringList{"--printer", "a", "--pdf", "b.pdf"};
    QTest::newRow("text to pdf") << QStringList{"--text", "--pdf", "b.pdf"};
    // An output file is accepted only together with text printing.
    QTest::newRow("out without text") << QStringList{"--out", "b.prn"};
    // Pages count from 1. A start of 0 is refused here, although ClampPageRange would raise it to
    // 1.
    QTest::newRow("page 0") << QStringList{"--from", "0"};
    QTest::newRow("margin not a number") << QStringList{"--left-margin", "x"};
  }
  void usageErrors() {
    QFETCH(QStringList, options);
    Workstation w;
    // The report exists, so a failure can come only from the options and not from a missing file.
    w.Put(kReport, MakeReport(1, 3));
    std::vector<std::string> args;
    for (const QString& o : options) args.push_back(o.toStdString());
    QCOMPARE(Print(w, args).code, 2);
  }
};

QObject* NewBatchPrintTest() {
  return new BatchPrintTest;
}

}  // namespace zorw::test

#include "batch_print_test.moc"
