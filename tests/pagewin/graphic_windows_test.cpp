// The graphic page windows TIma and TTxIma, offscreen: generation (automatic or by the button),
// moving between pages, the page boxes and their messages, Esc stopping the generation, a missing
// report, editing a page in the image editor, the "  PDF" hook, printing pages to PDF, and closing
// removing the pages.
#include "pagewin/graphic_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_disk.h"
#include "common/text_lines.h"
#include "page_boxes.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"
#include "render/fonts.h"
#include "reports/report_tables.h"
#include "reports/ses_generator.h"

namespace zorw::test {

using zorw::testing::Col;

// A workstation with drives C: and D: and a report of several pages of a two-column table.
struct Desk {
  // Builds the drives and directories first, then the table definition, the table and the report,
  // since each step reads files made by the one before.
  Desk() {
    c = map.AddDrive('c');
    d = map.AddDrive('d');
    for (const char* dir : {"/A_Run/Work", "/A_Run/Sestavy", "/A_Run/PomSoub"})
      std::filesystem::create_directories(c + dir);
    std::filesystem::create_directories(d + "/QZorW/Programy");
    SetDataRoot("D:");
    const std::vector<Col> cols = {{10, "Material", "Material", "PM"}, {9, "Cena", "Cena Kc", "N2"}};
    zorw::testing::TempDriveMap::Put(c + "/A_Run/Work/Sklad.Def", zorw::testing::DefText(cols));
    std::vector<std::vector<std::string>> rows;
    // The materials run from "M011" for i = 1 to "M022" for i = 12;
    // smallFontIsZoomedOnScreenAndPrintedAsText looks for "M011" on the first page.
    for (int i = 1; i <= 12; ++i) rows.push_back({"M0" + std::to_string(10 + i), "3,50"});
    zorw::testing::WriteTable("C:\\A_Run\\Work\\Sklad.Def", "C:\\A_Run\\Work\\Sklad.Cds", cols, rows);
    ReportSettings s;
    s.table_file = "C:\\A_Run\\Work\\Sklad.Cds";
    s.def_file = "C:\\A_Run\\Work\\Sklad.Def";
    s.report_file = kReport;
    s.header1 = "Sklad";
    GenerSes(s, true, 9, "", "", "", nullptr);
    const std::optional<std::string> text = ReadWholeFile(kReport);
    // Form feeds divide the pages, so two of them mean three pages. A report that cannot be read
    // counts as 0 pages, which the check for at least three pages then catches.
    pages = text ? static_cast<int>(std::count(text->begin(), text->end(), '\f')) + 1 : 0;
    table.report_file = kReport;
    // The widths 10 and 9 repeat those in `cols` and must change together with them, as must the 9
    // rows per page with the 9 given to GenerSes.
    table.layout = ComputeColumnLayout({10, 9}, 0, LayoutKind::Graphic, false);
    table.head_count = 1;
    table.rows_per_page = 9;
    table.header_font = ReportFont{"Courier New", 8, kFontBold, 0};
    table.body_font = ReportFont{"Courier New", 8, 0, 0};
    text_input.report_file = kReport;
    text_input.rows_per_page = 9;
  }
  // The clock and the hook are process-wide. The hooks set by the tests capture local variables by
  // reference, so one left installed would dangle in the next test, and it would also enable the "
  // PDF" button where pdfButtonCallsTheHook expects it disabled.
  ~Desk() {
    SetClock(nullptr);
    PagePdfHook() = nullptr;
  }
  // A path on a drive that has no host path counts as not existing.
  bool Exists(const std::string& system_path) const {
    return HostPath(system_path) && PathIsFile(system_path);
  }
  // Returns a null image, of size 0 x 0, when the path has no host path or the file does not load.
  QImage Image(const std::string& system_path) const {
    QImage image;
    if (const auto host = HostPath(system_path)) image.load(QString::fromStdString(*host));
    return image;
  }

  static constexpr const char* kReport = "C:\\A_Run\\Sestavy\\SSklad.Ses";
  zorw::testing::TempDriveMap map;
  // Host directories of the two drives, for building paths that std::filesystem can use.
  std::string c, d;
  ScriptedPort port;
  // Declared after `port`, which it refers to, so that it is destroyed first.
  ScopedPort port_guard{port};
  FixedClock clock{LocalDateTime{2017, 5, 15, 9, 30, 0}};
  TablePagesInput table;
  TextPagesInput text_input;
  int pages = 0;
};

// The text of a PDF file as pdftotext reads it (lines kept in place).
QString PdfText(const std::string& pdf) {
  // The "-" sends the text to standard output. If the program does not start or runs longer than
  // 30 seconds the result is empty, and the caller's search for words fails.
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  if (!pdftotext.waitForFinished(30000)) return {};
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// With $ZORW_SCREENSHOT_DIR set, a picture of the window there for looking at.
void SaveShot(QWidget& w, const QString& name) {
  const QString dir = qEnvironmentVariable("ZORW_SCREENSHOT_DIR");
  if (!dir.isEmpty()) w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Finds the button by its hint and clicks it. The click is delivered synchronously, so the
// button's handler has returned before the next line of the test. A missing button fails the test,
// but QVERIFY2 returns only from this function and not from the calling slot.
void Click(PageImageWindow& w, const char* hint) {
  QToolButton* b = w.Button(QString::fromLatin1(hint));
  QVERIFY2(b != nullptr, hint);
  QTest::mouseClick(b, Qt::LeftButton);
}

// QtTest runs each private slot as a test of its own, and pageBoxes once for each row from
// pageBoxes_data. Every test builds its own Desk and window, so none depends on what another left
// behind.
class GraphicWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void imaGeneratesOnShowAndMovesBetweenPages() {
    Desk d;
    // Fewer pages would leave the last page and its predecessor too close to the first to tell the
    // four moving buttons apart.
    QVERIFY(d.pages >= 3);
    TIma w;
    QCOMPARE(w.windowTitle(), QStringLiteral("  Vytvoreni sestavy v grafickem rezimu "));
    w.SetInput(d.table);
    // The input and this flag have to be set before show(), because showing the window is what
    // starts the generation.
    w.SetAutoGenerate(true);
    w.show();
    QCOMPARE(w.str1_edit()->text(), QStringLiteral("0001"));
    QCOMPARE(w.str2_edit()->text(), QString::asprintf("%04d", d.pages));
    QCOMPARE(w.gauge()->value(), 0);
    QCOMPARE(w.model().current_page(), 1);
    const QImage page1 = d.Image(GraphicPageFile(PageKind::Table, Desk::kReport, 1));
    QCOMPARE(w.page_image().size(), page1.size());
    QCOMPARE(w.page_view()->pixmap().size(), page1.size());
    Click(w, "Posledni stranka");
    QCOMPARE(w.model().current_page(), d.pages);
    QCOMPARE(w.page_image().size(), d.Image(GraphicPageFile(PageKind::Table, Desk::kReport, d.pages)).size());
    // On the last page the button for the next page changes nothing.
    Click(w, "Nasledujici stranka");
    QCOMPARE(w.model().current_page(), d.pages);
    Click(w, "Predchazejici stranka");
    QCOMPARE(w.model().current_page(), d.pages - 1);
    Click(w, "Prvni stranka");
    QCOMPARE(w.model().current_page(), 1);
    // Seen to exist here, so that its absence after closing proves a removal.
    QVERIFY(d.Exists(GraphicWorkBitmap(PageKind::Table, Desk::kReport)));
    w.frames_box()->setChecked(false);
    w.reject();
    for (int page = 1; page <= d.pages; ++page)
      QVERIFY(!d.Exists(GraphicPageFile(PageKind::Table, Desk::kReport, page)));
    QVERIFY(!d.Exists(GraphicWorkBitmap(PageKind::Table, Desk::kReport)));
    QVERIFY(w.frames_box()->isChecked());  // on again for the next showing
    QVERIFY(d.port.messages().empty());
  }

  void pageBoxes_data() { PageBoxRows(); }
  void pageBoxes() {
    QFETCH(int, box);
    QFETCH(QString, message);
    Desk d;
    TTxIma w;
    w.SetInput(d.text_input);
    w.show();
    Click(w, "Vytvoreni sestavy");
    CheckPageBox(w, d.port);
    // Only the "valid" row gets here. It lowers Str2 to 2 and leaves Str1 at 1, so the button must
    // show page 1.
    if (box == 2 && message.isEmpty()) {
      Click(w, "Zobrazeni stranky Str1");
      QCOMPARE(w.model().current_page(), 1);
    }
    w.reject();
  }

  void txImaGeneratesOnTheButton() {
    Desk d;
    TTxIma w;
    QCOMPARE(w.windowTitle(), QStringLiteral(" Prevedeni textove sestavy do grafickeho rezimu "));
    w.SetInput(d.text_input);
    w.show();
    QCOMPARE(w.str1_edit()->text(), QStringLiteral("0000"));  // nothing made yet
    QCOMPARE(w.str2_edit()->text(), QStringLiteral("9999"));
    QVERIFY(!d.Exists(GraphicPageFile(PageKind::Text, Desk::kReport, 1)));
    Click(w, "Vytvoreni sestavy");
    QCOMPARE(w.model().page_count(), d.pages);
    QCOMPARE(w.str2_edit()->text(), QString::asprintf("%04d", d.pages));
    QCOMPARE(w.gauge()->value(), 0);  // back to 0 after holding 100
    QCOMPARE(w.page_image().size(), d.Image(GraphicPageFile(PageKind::Text, Desk::kReport, 1)).size());
    Click(w, "Nasledujici stranka");
    QCOMPARE(w.model().current_page(), 2);
    w.reject();
    QVERIFY(!d.Exists(GraphicPageFile(PageKind::Text, Desk::kReport, 1)));
    QVERIFY(!d.Exists(GraphicWorkBitmap(PageKind::Text, Desk::kReport)));
  }

  void escapeStopsTheGenerationAndCloses() {
    Desk d;
    TTxIma w;
    w.SetInput(d.text_input);
    w.show();
    std::vector<int> gauge;
    // Connected after show(), so that only the gauge changes of the generation itself are
    // recorded. A run that went on to its end would add further values, among them the return to
    // 0.
    connect(w.gauge(), &QProgressBar::valueChanged, &w, [&](int value) { gauge.push_back(value); });
    // Posted and not sent: the key waits in the event queue until the running generation lets
    // events through. Sent directly, it would arrive before the button is clicked. The queue takes
    // ownership of the event.
    QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Click(w, "Vytvoreni sestavy");
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(gauge.size(), size_t(1));  // stopped after the first page
    QCOMPARE(w.model().page_count(), 0);
    QVERIFY(!d.Exists(GraphicPageFile(PageKind::Text, Desk::kReport, 1)));  // closing removed it
  }

  void withoutAReport() {
    Desk d;
    // TIma stays open and empty; its buttons do nothing.
    TIma ima;
    TablePagesInput in = d.table;
    // Desk never creates this report.
    in.report_file = "C:\\A_Run\\Sestavy\\SNic.Ses";
    ima.SetInput(in);
    ima.SetAutoGenerate(true);
    ima.show();
    for (const char* hint : {"Vytvoreni sestavy", "Nasledujici stranka", "Editace aktualni stranky",
                             "Tisk aktualni stranky", "Volba fontu pro polozky"})
      Click(ima, hint);
    QVERIFY(ima.isVisible());
    QVERIFY(ima.page_image().isNull());
    QCOMPARE(ima.str1_edit()->text(), QStringLiteral("0000"));
    QVERIFY(d.port.messages().empty());
    ima.reject();
    // TTxIma warns and closes itself.
    TTxIma text;
    TextPagesInput tin = d.text_input;
    tin.report_file = "C:\\A_Run\\Sestavy\\SNic.Ses";
    text.SetInput(tin);
    text.show();
    // The window need not be closed yet when show() returns, so this check runs the event loop
    // until it is hidden or the time is up.
    QTRY_VERIFY(!text.isVisible());
    QCOMPARE(d.port.messages().size(), size_t(1));
    QVERIFY(d.port.Saw("SNic.Ses"));
  }

  void editingAPageGoesThroughTheImageEditor() {
    Desk d;
    TTxIma w;
    w.SetInput(d.text_input);
    w.show();
    Click(w, "Vytvoreni sestavy");
    // Without the editor: its file-not-found warning and nothing else.
    Click(w, "Editace aktualni stranky");
    QCOMPARE(d.port.messages().size(), size_t(1));
    QVERIFY(d.port.Saw("Pictor.Exe"));
    // An editor that paints the bitmap red: the page's JPEG and the window show its work.
    const std::string editor = d.d + "/QZorW/Programy/Pictor.Exe";
    // The script starts this same test program again with --paint-red and the bitmap's path;
    // main() handles that call before any test is set up.
    zorw::testing::TempDriveMap::Put(editor, "#!/bin/sh\nexec \"" +
                                                 QCoreApplication::applicationFilePath().toStdString() +
                                                 "\" --paint-red \"$1\"\n");
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    Click(w, "Nasledujici stranka");
    Click(w, "Editace aktualni stranky");
    // Still the one warning from the first attempt, so the edit itself reported nothing.
    QCOMPARE(d.port.messages().size(), size_t(1));
    const QImage page2 = d.Image(GraphicPageFile(PageKind::Text, Desk::kReport, 2));
    // The limits leave room for JPEG losses, which may shift pure red (255, 0, 0) a little. White
    // paper has a high red value too, so the low green is what shows the paint.
    QVERIFY(qRed(page2.pixel(5, 5)) > 200 && qGreen(page2.pixel(5, 5)) < 60);
    QVERIFY(qRed(w.page_image().pixel(5, 5)) > 200);
    const QImage page1 = d.Image(GraphicPageFile(PageKind::Text, Desk::kReport, 1));
    QVERIFY(qGreen(page1.pixel(5, 5)) > 200);  // only the current page was edited
    w.reject();
  }

  void pdfButtonCallsTheHook() {
    Desk d;
    {
      TIma w;
      // The button's state is settled in the constructor, before SetInput or show(); the hook
      // therefore has to be installed before the second window is made.
      QVERIFY(!w.Button(QStringLiteral("  PDF"))->isEnabled());
      w.reject();
    }
    std::vector<PagePicturesRequest> requests;
    PagePdfHook() = [&](const PagePicturesRequest& r) {
      requests.push_back(r);
      // Reports the last page of the range as shown, here 2, which is what puts "0002" into Str1
      // below.
      if (r.show_page) r.show_page(r.to);
    };
    TIma w;
    QVERIFY(w.Button(QStringLiteral("  PDF"))->isEnabled());
    w.SetInput(d.table);
    w.SetAutoGenerate(true);
    w.show();
    // The window takes over a typed page only when the box loses the focus, and entering the box
    // clears it, so the text is set between the two events.
    Focus(w.str2_edit(), QEvent::FocusIn);
    w.str2_edit()->setText(QStringLiteral("2"));
    Focus(w.str2_edit(), QEvent::FocusOut);
    Click(w, "  PDF");
    QCOMPARE(requests.size(), size_t(1));
    QCOMPARE(requests[0].report_file, std::string(Desk::kReport));
    QVERIFY(requests[0].kind == PageKind::Table);
    QCOMPARE(requests[0].from, 1);
    QCOMPARE(requests[0].to, 2);
    QVERIFY(requests[0].page_height >= w.page_image().height());
    QCOMPARE(w.str1_edit()->text(), QStringLiteral("0002"));  // the export shows its page there
    w.reject();
  }

  void printsPagesScaledToPdf() {
    Desk d;
    TTxIma w;
    w.SetInput(d.text_input);
    w.show();
    Click(w, "Vytvoreni sestavy");
    // Counts the page objects in the raw PDF. The character required after "/Type /Page" keeps the
    // page tree's "/Type /Pages" out of the count. A file that cannot be opened gives -1, which
    // matches no expected number.
    auto pages_in = [](const std::string& pdf) {
      QFile file(QString::fromStdString(pdf));
      if (!file.open(QIODevice::ReadOnly)) return -1;
      const QByteArray data = file.readAll();
      return int(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page ") +
                 data.count("/Type /Page/") + data.count("/Type /Page>"));
    };
    const std::string pdf = d.map.root() + "/pages.pdf";
    {
      // The block ends the writer's life before the count, since QPdfWriter completes the file
      // only when it is destroyed.
      QPdfWriter writer(QString::fromStdString(pdf));
      QVERIFY(w.PrintPages(writer, 2, 3));
    }
    QCOMPARE(pages_in(pdf), 2);
    // The scale box is read when printing; nonsense keeps the last good value.
    w.scale_edit()->setText(QStringLiteral("50"));
    QPdfWriter half(QString::fromStdString(d.map.root() + "/half.pdf"));
    QVERIFY(w.PrintPages(half, 1, 1));
    QCOMPARE(w.model().scale(), 0.5);
    w.scale_edit()->setText(QStringLiteral("x"));
    QPdfWriter again(QString::fromStdString(d.map.root() + "/again.pdf"));
    QVERIFY(w.PrintPages(again, 1, 1));
    // The box is rewritten from the last good scale, 0.5, as a percentage padded to four
    // characters.
    QCOMPARE(w.scale_edit()->text(), QStringLiteral("  50"));
    QPdfWriter none(QString::fromStdString(d.map.root() + "/none.pdf"));
    // A range whose first page lies above its last prints nothing and returns false.
    QVERIFY(!w.PrintPages(none, 3, 2));
    w.reject();
  }

  // A report in a 6-point font: on screen the page is drawn larger, its lines 12 pixels high or more
  // and in proportion; printed and through "  PDF" the pages carry their words as text.
  void smallFontIsZoomedOnScreenAndPrintedAsText() {
    Desk d;
    d.text_input.font = ReportFont{"Courier New", 6, 0, 0};
    std::vector<std::string> pdfs;
    // Stands in for the PDF export: `paint` draws the pages on the writer made here, and the file
    // is complete when the lambda returns. A QVERIFY failing inside leaves only the lambda.
    PagePdfHook() = [&](const PagePicturesRequest& r) {
      QVERIFY(r.paint);
      pdfs.push_back(d.map.root() + "/hook.pdf");
      QPdfWriter writer(QString::fromStdString(pdfs.back()));
      QVERIFY(r.paint(writer));
    };
    TTxIma w;
    w.SetInput(d.text_input);
    w.show();
    Click(w, "Vytvoreni sestavy");
    // Measured against the page image, so that the font height is in that image's pixels. A height
    // of 9, for example, would need a zoom of at least 12 / 9, about 1.34.
    const QFontMetrics fm(GraphicQFont(d.text_input.font), &w.page_image());
    QVERIFY(w.zoom() > 1.0);
    QVERIFY2(fm.height() * w.zoom() >= 12, qPrintable(QString::number(fm.height() * w.zoom())));
    const QSize page = w.page_image().size();
    QCOMPARE(w.page_view()->pixmap().width(), qRound(page.width() * w.zoom()));
    QCOMPARE(w.page_view()->pixmap().height(), qRound(page.height() * w.zoom()));
    QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
    // zoom() is read anew here, so the check holds for whatever step the key makes: the view must
    // follow the zoom.
    QCOMPARE(w.page_view()->pixmap().width(), qRound(page.width() * w.zoom()));
    QCOMPARE(w.page_image().size(), page);  // the page itself keeps its size
    SaveShot(w, "ttxima_zoomed");

    const std::string pdf = d.map.root() + "/pages.pdf";
    {
      QPdfWriter writer(QString::fromStdString(pdf));
      QVERIFY(w.PrintPages(writer, 1, 1));
    }
    Click(w, "  PDF");
    QCOMPARE(pdfs.size(), size_t(1));
    const std::optional<std::string> report = ReadWholeFile(Desk::kReport);
    QVERIFY(report.has_value());
    // Every word of the report's first page (pdftotext may set the spaces between words its own way).
    QStringList words;
    for (const std::string& line : SplitTextLines(*report)) {
      // A line starting with a form feed opens the second page, and only page 1 was printed to
      // `pdf`.
      if (!line.empty() && line[0] == '\f') break;
      words << QString::fromLatin1(line.c_str()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // Guards the loop below, which would pass without checking anything if no words had been
    // collected.
    QVERIFY(words.size() >= 10);
    QVERIFY(words.contains(QStringLiteral("M011")));
    // The file from PrintPages and the one painted through the hook must both carry the words as
    // text; pages drawn as pictures would give pdftotext nothing to find.
    for (const std::string& file : {pdf, pdfs[0]}) {
      const QString text = PdfText(file);
      for (const QString& word : words) QVERIFY2(text.contains(word), qPrintable(word + "\n" + text));
    }
    w.reject();
  }
};

}  // namespace zorw::test

// Runs the tests, or acts as the image editor when started by the script from
// editingAPageGoesThroughTheImageEditor. The exit code of the editor is 0 when the bitmap was
// saved and 1 otherwise; an image that failed to load stays null and cannot be saved.
int main(int argc, char** argv) {
  // The stand-in image editor: paints the given bitmap red.
  if (argc == 3 && std::string(argv[1]) == "--paint-red") {
    QGuiApplication app(argc, argv);
    QImage image(QString::fromLocal8Bit(argv[2]));
    image.fill(Qt::red);
    return image.save(QString::fromLocal8Bit(argv[2]), "BMP") ? 0 : 1;
  }
  QApplication app(argc, argv);
  // Done before the tests run, so that every window finds the substitutions in place when it
  // measures text.
  zorw::InstallFontSubstitutions();
  zorw::test::GraphicWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "graphic_windows_test.moc"
