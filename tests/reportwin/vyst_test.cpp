// The output dialog TVyst: the show step, the boxes on entry and exit, page range clamping shown in
// the boxes, the column mask and its masked copy used by the outputs, the width refusal, missing
// files, the outside programs and the Word export of the output file.
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>

#include "dialogs/text_editor.h"
#include "dialogs/vyst_dialog.h"
#include "office_convert.h"
#include "pagewin/graphic_windows.h"
#include "reports/print_settings.h"
#include "reports/ses_output.h"
#include "reportwin_fixture.h"
#include "reportwin_tests.h"

namespace zorw::test {
namespace {

constexpr const char* kReport = "C:\\A_Run\\Sestavy\\Sest.Ses";
// The masked copy takes the report's base name: Sest.Ses gives T_P_Sest.Txt in the Work directory.
constexpr const char* kCopy = "C:\\A_Run\\Work\\T_P_Sest.Txt";
constexpr const char* kPrn = "C:\\A_Run\\Sestavy\\Tisk.Prn";

// Enters a box, types `text` and leaves it, as the user does.
void TypeInto(QLineEdit* box, const QString& text) {
  // The events are sent straight to the box, so its entry and exit handling runs without real
  // keyboard focus.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box, &in);
  // insert adds at the cursor and keeps other text, unlike setText, so a box that is not cleared
  // on entry must be emptied by the caller.
  box->insert(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box, &out);
}

// Points the dialog's own printer at a PDF file, so its print button can be used without a printer
// and the result read back.
void PdfPrinter(TVyst& dialog, const std::string& pdf) {
  dialog.printer().setOutputFormat(QPrinter::PdfFormat);
  dialog.printer().setOutputFileName(QString::fromStdString(pdf));
  dialog.printer().setPageSize(QPageSize(QPageSize::A4));
}

}  // namespace

// Drives the dialog by its boxes and buttons, then looks at the files, the boxes and the scripted
// port. Buttons are found by their whole caption, so blanks and ampersands in the strings count.
class VystTest : public QObject {
  Q_OBJECT

 private slots:
  void showStepFillsTheDialog() {
    Workstation w;
    w.Put(kReport, MakeReport(2, 3));
    // A copy left by an earlier showing has to go, because the outputs take the copy in place of
    // the report whenever there is one.
    w.Put(kCopy, "left over\r\n");
    // The report is then given by a bare name, which the dialog must complete from the current
    // directory to the full path.
    SetCurrentDir("C:\\A_Run\\Sestavy");
    TVyst dialog;
    dialog.SetReportFile("Sest.Ses");
    dialog.ShowStep();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zobrazeni/Editace/Tisk textoveho souboru"));
    QCOMPARE(dialog.file_edit()->text(), QString::fromLatin1(kReport));
    // This text is a prompt and does not count as a mask; adjusting with it makes no copy.
    QCOMPARE(dialog.mask_edit()->text(), QStringLiteral("x1/y1 x2/y2 ... xn/yn"));
    QCOMPARE(dialog.left_edit()->text(), QStringLiteral("    4"));
    QCOMPARE(dialog.top_edit()->text(), QStringLiteral("    2"));
    QCOMPARE(dialog.from_edit()->text(), QStringLiteral("  001"));
    QCOMPARE(dialog.to_edit()->text(), QStringLiteral("  100"));
    QVERIFY(!w.Exists(kCopy));
    for (const char* action : {"&Upravit..", "&Zobraz..", "&T-Zobraz", "&Editor..", "  Consolovy tisk",
                               "&Grafika", "      Graficky tisk", "      Textovy tisk", "Font pro tisk",
                               "      Tiskarny", "&Word...", " Z&pet...", "&Konec"})
      QVERIFY2(dialog.button(QString::fromLatin1(action))->isEnabled(), action);
  }

  void boxesOnEntryAndExit_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The x is dropped, 7 becomes 007, and blanks fill the box to five characters.
    QTest::newRow("page from, digits only") << "from"
                                            << "7x"
                                            << "  007";
    QTest::newRow("page to") << "to"
                             << "12"
                             << "  012";
    QTest::newRow("left margin") << "left"
                                 << "6"
                                 << "    6";
    QTest::newRow("top margin, digits only") << "top"
                                             << "x3"
                                             << "    3";
    QTest::newRow("mask kept as typed") << "mask"
                                        << "1/5"
                                        << "1/5";
    // Blank must not turn back into the prompt, since the two act differently: a blank mask makes
    // an unchanged copy, the prompt none.
    QTest::newRow("mask left blank stays blank") << "mask"
                                                 << ""
                                                 << "";
  }
  void boxesOnEntryAndExit() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Workstation w;
    w.Put(kReport, MakeReport(1, 3));
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    // Takes the dialog as a parameter because it is used on two of them. A box name not listed
    // falls through to the mask box.
    const auto pick = [&](TVyst& d) {
      return box == "from"   ? d.from_edit()
             : box == "to"   ? d.to_edit()
             : box == "left" ? d.left_edit()
             : box == "top"  ? d.top_edit()
                             : d.mask_edit();
    };
    // Page and mask boxes are cleared on entry; margins keep their text.
    const bool clears = box == "from" || box == "to" || box == "mask";
    QLineEdit* edit = pick(dialog);
    // Without this the typed 6 would join the default 4 already in the left margin box.
    if (!clears) edit->clear();
    TypeInto(edit, typed);
    QCOMPARE(edit->text(), shown);
    // The texts are kept outside the dialog, so even reject hands them to the next one; the next
    // Workstation resets them.
    dialog.reject();
    // The next showing shows what the user left.
    TVyst again;
    again.SetReportFile(kReport);
    again.ShowStep();
    QCOMPARE(pick(again)->text(), shown);
  }

  void rangeIsClampedAndShown_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fromShown");
    QTest::addColumn<QString>("toShown");
    // The boxes get the pages really printed: 1 to 100 of 3 becomes 1 to 3. The text has one
    // leading blank here, where leaving a box gives two.
    QTest::newRow("1 to 100 of 3 pages") << 3 << "1"
                                         << "100"
                                         << " 001"
                                         << " 003";
    QTest::newRow("from beyond the report") << 3 << "5"
                                            << "9"
                                            << " 003"
                                            << " 003";
    QTest::newRow("inside the report") << 6 << "2"
                                       << "4"
                                       << " 002"
                                       << " 004";
  }
  void rangeIsClampedAndShown() {
    QFETCH(int, pages);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, fromShown);
    QFETCH(QString, toShown);
    Workstation w;
    w.Put(kReport, MakeReport(pages, 10));
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    TypeInto(dialog.from_edit(), from);
    TypeInto(dialog.to_edit(), to);
    const std::string pdf = w.Pdf("dialog.pdf");
    PdfPrinter(dialog, pdf);
    dialog.button(QStringLiteral("      Graficky tisk"))->click();
    QCOMPARE(dialog.from_edit()->text(), fromShown);
    QCOMPARE(dialog.to_edit()->text(), toShown);
    QCOMPARE(PdfPageCount(pdf), toShown.toInt() - fromShown.toInt() + 1);
    QVERIFY(PdfPageText(pdf, 1).contains(QStringLiteral("Strana ") + fromShown.trimmed()));
    // Text printing clamps the same way.
    dialog.SetTextOutputFile(kPrn);
    // Typed again because the graphic print left the clamped numbers in the boxes, and text
    // printing would find nothing to clamp.
    TypeInto(dialog.from_edit(), from);
    TypeInto(dialog.to_edit(), to);
    dialog.button(QStringLiteral("      Textovy tisk"))->click();
    QCOMPARE(dialog.from_edit()->text(), fromShown);
    QCOMPARE(dialog.to_edit()->text(), toShown);
    const std::string text = w.Read(kPrn);
    // The four blanks are the default left margin. rfind from position 0 matches at the start of
    // the text only.
    QVERIFY(text.rfind("    Strana " + fromShown.trimmed().toStdString(), 0) == 0);
  }

  void maskMakesTheCopyTheOutputsUse_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QByteArray>("printed");
    const QByteArray report("0123456789abcdefghijKLMNOPQRSTuvwxyz\r\nshort\r\n");
    // Columns count from 1 and both ends belong to the range: 1/10 takes the digits and 21/30
    // takes K to T. The second line has 5 characters and gives what it has.
    QTest::newRow("two ranges") << "1/10 21/30" << true << QByteArray("0123456789KLMNOPQRST\r\nshort\r\n");
    // Ranges are joined as written, not sorted: KL from 21/22 comes before 23 from 3/4. The second
    // line ends before column 21, so it gives only its columns 3 and 4.
    QTest::newRow("ranges in mask order") << "21/22 3/4" << true << QByteArray("KL23\r\nor\r\n");
    QTest::newRow("blank mask copies unchanged") << "" << true << report;
    QTest::newRow("prompt makes no copy") << "x1/y1 x2/y2 ... xn/yn" << false << report;
  }
  void maskMakesTheCopyTheOutputsUse() {
    QFETCH(QString, mask);
    QFETCH(bool, copied);
    QFETCH(QByteArray, printed);
    Workstation w;
    w.Put(kReport, "0123456789abcdefghijKLMNOPQRSTuvwxyz\r\nshort\r\n");
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    dialog.mask_edit()->setText(mask);
    dialog.button(QStringLiteral("&Upravit.."))->click();
    QCOMPARE(w.Exists(kCopy), copied);
    dialog.SetTextOutputFile(kPrn);
    // No left margin, so the printed file can be compared with the masked text byte for byte.
    dialog.left_edit()->setText(QStringLiteral("0"));
    dialog.button(QStringLiteral("      Textovy tisk"))->click();
    QCOMPARE(QByteArray::fromStdString(w.Read(kPrn)), printed);
    // " Z&pet..." drops the copy: the report itself is printed again.
    dialog.button(QStringLiteral(" Z&pet..."))->click();
    QVERIFY(!w.Exists(kCopy));
    dialog.button(QStringLiteral("      Textovy tisk"))->click();
    QCOMPARE(w.Read(kPrn), w.Read(kReport));
  }

  void viewOpensTheOutputFileInTheEditor_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the report") << "x1/y1 x2/y2 ... xn/yn"
                                << "Strana 001\nradek";
    // The mask cuts Strana 001 to Strana, and radek 001 to radek with the blank in column 6.
    QTest::newRow("the masked copy") << "1/6"
                                     << "Strana\nradek \nradek ";
  }
  void viewOpensTheOutputFileInTheEditor() {
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    Workstation w;
    w.Put(kReport, MakeReport(1, 2));
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    dialog.mask_edit()->setText(mask);
    dialog.Adjust();
    QString text, family;
    // Queued before the click, which does not return until the editor closes, so the timer has to
    // read the text and close the editor from inside its event loop. If another window is active,
    // text stays empty and the check fails.
    QTimer::singleShot(0, [&] {
      auto* editor = qobject_cast<TVEText*>(QApplication::activeModalWidget());
      if (editor == nullptr) return;
      text = editor->editor()->toPlainText();
      family = editor->editor()->document()->defaultFont().family();
      editor->CloseEditor();
    });
    dialog.button(QStringLiteral("&Zobraz.."))->click();
    QVERIFY2(text.startsWith(shown), qPrintable(text));
    QCOMPARE(family, dialog.print_font().family());
  }

  void wordPastesTheOutputFileInThePrintFont() {
    Workstation w;
    w.Put(kReport, "0123456789abcdefghijKLMNOPQRSTuvwxyz\r\nshort\r\n");
    const std::string log = w.map.root() + "/opened.log";
    // A script takes the place of the program that opens documents; it adds the path it gets to a
    // log.
    zorw::testing::TempDriveMap::Put(w.map.root() + "/opener", "#!/bin/sh\necho \"$1\" >> '" + log + "'\n");
    std::filesystem::permissions(w.map.root() + "/opener", std::filesystem::perms::owner_all);
    qputenv("ZORW_OPENER", QByteArray::fromStdString(w.map.root() + "/opener"));
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    dialog.mask_edit()->setText(QStringLiteral("1/10 21/30"));
    dialog.button(QStringLiteral("&Upravit.."))->click();
    // The masked copy when there is one, else the report; each opened in a document of its name.
    const QString masked_doc = QString::fromStdString(w.Host("C:\\A_Run\\Work\\T_P_Sest.Odt") + "\n");
    dialog.button(QStringLiteral("&Word..."))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0123456789KLMNOPQRST\nshort\n"));
    // The opener runs as a process of its own, so the log may fill later; QTRY_COMPARE keeps
    // trying for a while.
    QTRY_COMPARE(QString::fromStdString(zorw::testing::ReadHostFile(log)), masked_doc);
    dialog.button(QStringLiteral(" Z&pet..."))->click();
    dialog.button(QStringLiteral("&Word..."))->click();
    // The variable belongs to the whole process, so it is cleared before the last checks, since a
    // failing one leaves the slot.
    qunsetenv("ZORW_OPENER");
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("0123456789abcdefghijKLMNOPQRSTuvwxyz\nshort\n"));
    QTRY_COMPARE(QString::fromStdString(zorw::testing::ReadHostFile(log)),
                 masked_doc + QString::fromStdString(w.Host("C:\\A_Run\\Work\\Sest.Odt") + "\n"));
    // The document is in the dialog's print font.
    QProcess unzip;
    // An Odt file is a zip archive; the font name may stand in its content or its styles, so both
    // are printed to the output.
    unzip.start(QStringLiteral("unzip"), {"-p", QString::fromStdString(w.Host("C:\\A_Run\\Work\\Sest.Odt")),
                                          "content.xml", "styles.xml"});
    QVERIFY(unzip.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput()).contains(dialog.print_font().family()));
    QVERIFY(w.port.messages().empty());
  }

  void grafikaShowsTheOutputFileAsTextPages_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("file");
    QTest::newRow("the report") << "x1/y1 x2/y2 ... xn/yn" << QString::fromLatin1(kReport);
    QTest::newRow("the masked copy") << "1/6" << QString::fromLatin1(kCopy);
  }
  void grafikaShowsTheOutputFileAsTextPages() {
    QFETCH(QString, mask);
    QFETCH(QString, file);
    Workstation w;
    w.Put(kReport, MakeReport(3, 2));
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    dialog.mask_edit()->setText(mask);
    dialog.Adjust();
    TextPagesInput seen;
    int pages = 0;
    // As with the editor, the timer acts inside the modal window. The input is copied into seen,
    // because the window is closed when the checks run.
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TTxIma*>(QApplication::activeModalWidget());
      if (window == nullptr) return;
      seen = window->input();
      // Pages are counted after Generate has run, and reject then lets the click return.
      window->Generate();
      pages = window->model().page_count();
      window->reject();
    });
    dialog.button(QStringLiteral("&Grafika"))->click();
    QCOMPARE(QString::fromStdString(seen.report_file), file);
    QCOMPARE(seen.font, PrintSettings().Font);
    QCOMPARE(seen.rows_per_page, PrintSettings().NumRow);
    // The masked copy also has 3 pages, so the form feed lines must survive a mask.
    QCOMPARE(pages, 3);
    QVERIFY(!w.Exists(GraphicPageFile(PageKind::Text, file.toStdString(), 1)));  // gone with the window
  }

  void closingRemovesTheMaskedCopy() {
    Workstation w;
    w.Put(kReport, "abcdef\r\n");
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    dialog.mask_edit()->setText(QStringLiteral("2/3"));
    dialog.Adjust();
    QCOMPARE(w.Read(kCopy), std::string("bc\r\n"));
    dialog.button(QStringLiteral("&Konec"))->click();
    QVERIFY(!w.Exists(kCopy));
  }

  void wideReportIsRefused() {
    Workstation w;
    w.Put(kReport, MakeReport(2, 3, 150));
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    const std::string pdf = w.Pdf("wide.pdf");
    PdfPrinter(dialog, pdf);
    dialog.PrintGraphic();
    QVERIFY(w.port.Saw(kReportTooWide));
    QVERIFY(!std::filesystem::exists(pdf));
    // The report has 2 pages, yet 100 stays in the box: a refused print does not clamp the range.
    QCOMPARE(dialog.to_edit()->text(), QStringLiteral("  100"));
  }

  void missingFileIsNamedAndNothingHappens() {
    Workstation w;
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    dialog.SetTextOutputFile(kPrn);
    // Without a tools directory the viewer button stays silent, so one is set for the message to
    // appear.
    dialog.SetToolsDir("C:\\Tools");
    for (const char* action :
         {"      Textovy tisk", "      Graficky tisk", "&Zobraz..", "&T-Zobraz", "&Upravit..", "&Word..."}) {
      // Cleared for each button, or the message of an earlier one would satisfy the check.
      w.port.Clear();
      dialog.button(QString::fromLatin1(action))->click();
      QVERIFY2(w.port.Saw("C:\\A_Run\\Sestavy\\Sest.Ses\"\r\r     - nebyl nalezen !"), action);
    }
    QVERIFY(!w.Exists(kPrn));
  }

  void outsideProgramsNeedTheToolsDirectory_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("program");
    QTest::newRow("viewer") << "&T-Zobraz"
                            << "Vidnar.Exe";
    QTest::newRow("editor") << "&Editor.."
                            << "Ostra.Exe";
    QTest::newRow("print console") << "  Consolovy tisk"
                                   << "Prelo.Exe";
  }
  void outsideProgramsNeedTheToolsDirectory() {
    QFETCH(QString, caption);
    QFETCH(QString, program);
    Workstation w;
    w.Put(kReport, MakeReport(1, 3));
    TVyst dialog;
    dialog.SetReportFile(kReport);
    dialog.ShowStep();
    // With no tools directory set the button must do nothing, not even complain.
    dialog.button(caption)->click();
    QVERIFY(w.port.messages().empty());
    // No program is put in this directory, so none is started; the message proves how the path was
    // put together.
    dialog.SetToolsDir("C:\\QZorW\\Programy");
    dialog.button(caption)->click();
    QVERIFY(w.port.Saw("C:\\QZorW\\Programy\\" + program.toStdString() + "\"\r\r     - nebyl nalezen !"));
  }
};

QObject* NewVystTest() {
  return new VystTest;
}

}  // namespace zorw::test

#include "vyst_test.moc"
