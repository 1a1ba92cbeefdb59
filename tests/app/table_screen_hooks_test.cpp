// The table screen as the program assembles it: the wired buttons are enabled and the others stay
// off; "  Sestava II" opens the framed report window on the screen's report and column layout with
// the pages made, "  Sestava III" the graphic page window likewise; "  Excel" writes the shown table as a
// workbook and hands it to the opener found on PATH, and with none there shows only its message;
// "  Word" pastes the report made with paging off into a document in the report font that the opener
// gets, or shows only its message without one.
#include "app/table_screen_hooks.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pagewin/graphic_windows.h"
#include "pagewin/ram_window.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "render/word_document.h"
#include "reports/print_settings.h"
#include "reports/table_screen_settings.h"
#include "screens/cds_scr_window.h"
#include "screens_fixture.h"
#include "xlsx/table_export.h"
#include "xlsx/xlsx_reader.h"

namespace zorw::test {

namespace {

// These are paths on the drive map; w.Host gives the matching host path where a file is read
// outside the program. The workbook is expected beside the table, under the same base name.
const char* const kTable = "C:\\A_Run\\Work\\Sklad.Cds";
const char* const kDef = "C:\\A_Run\\Work\\Sklad.Def";
const char* const kWorkbook = "C:\\A_Run\\Work\\Sklad.xlsx";

// The widths 6, 12 and 4 come back in the layout checks below, so a change here has to be made
// there too. The records are deliberately not in sorted order by code, with A10 after B2, and the
// workbook is expected to keep that order.
void MakeStock(const Workstation& w) {
  w.MakeTable(kTable, kDef, {{6, "Kod"}, {12, "Nazev"}, {4, "Mj"}},
              {{"A1", "SROUB", "KS"}, {"B2", "MATICE", "KS"}, {"A10", "PODLOZKA", "KG"}});
}

// The screen takes its input from the shared settings of CdsScrSet(), so they are filled in before
// ShowSteps. A failed QVERIFY returns only from this helper; the test is marked as failed but its
// caller goes on.
void Show(TCdsScr& screen, const std::string& header2 = "") {
  CdsScrSettings& s = CdsScrSet();
  s.table_file = kTable;
  s.def_file = kDef;
  s.header2 = header2;
  screen.ShowSteps();
  screen.show();
  QVERIFY(QTest::qWaitForWindowExposed(&screen));
}

// The caption has to match exactly, including its two leading blanks. The button is checked first
// because a disabled one would ignore the key, and the test would then fail far from the cause.
void Press(TCdsScr& screen, const char* caption) {
  QPushButton* b = screen.button(QString::fromLatin1(caption));
  QVERIFY(b != nullptr && b->isEnabled());
  QTest::keyClick(b, Qt::Key_Space);
}

// PATH set to one directory for the test's life, the previous value back afterwards.
class PathGuard {
 public:
  // The old value is taken in the initialiser, before the body overwrites it. With a single
  // directory on PATH, the test alone decides whether an opener can be found, whatever is
  // installed on the machine.
  explicit PathGuard(const QString& dir) : saved_(qgetenv("PATH")) { qputenv("PATH", dir.toLocal8Bit()); }
  ~PathGuard() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

// The colour of the text fragment holding `text`; invalid for the automatic colour or no such text.
QColor ColorOf(const QTextEdit& editor, const QString& text) {
  // Only text lying within one fragment is found: a word whose parts are formatted differently is
  // split over several fragments and gives the invalid colour. The first match decides.
  for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.text().contains(text)) continue;
      const QTextCharFormat format = fragment.charFormat();
      return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
    }
  }
  return QColor();
}

// A file that does not exist gives an empty string instead of an error, so QTRY_COMPARE can call
// this repeatedly until the opener has written its file.
std::string ReadHost(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

class TableScreenHooksTest : public QObject {
  Q_OBJECT

 private slots:
  // The hooks are global, and Qt Test runs init and cleanup around every test function and data
  // row. Each test therefore starts with nothing wired and has to call WireTableScreenHooks before
  // it shows its screen.
  void init() { CdsScrHooks() = CdsScrActions{}; }
  void cleanup() { CdsScrHooks() = CdsScrActions{}; }

  void theWiredButtonsAreEnabledAndTheOthersStayOff() {
    Workstation w;
    MakeStock(w);
    {
      // This screen is shown with empty hooks and is gone before the wiring, so the enabled
      // buttons of the second screen can only come from WireTableScreenHooks.
      TCdsScr screen;
      Show(screen);
      for (const char* caption : {"  Sestava II", "  Sestava III", "  Word", "  Excel"})
        QVERIFY2(!screen.button(QString::fromLatin1(caption))->isEnabled(), caption);
      screen.close();
    }
    WireTableScreenHooks();
    TCdsScr screen;
    Show(screen);
    QVERIFY(screen.button(QStringLiteral("  Sestava II"))->isEnabled());
    QVERIFY(screen.button(QStringLiteral("  Excel"))->isEnabled());
    QVERIFY(screen.button(QStringLiteral("  Sestava III"))->isEnabled());
    QVERIFY(screen.button(QStringLiteral("  Word"))->isEnabled());
    screen.close();
  }

  void sestavaIIOpensTheFramedPages_data() {
    QTest::addColumn<QString>("header2");
    QTest::addColumn<int>("head_count");
    // A second header line in the settings raises the expected head count from 1 to 2 and switches
    // the last argument of ComputeColumnLayout to true.
    QTest::newRow("one header line") << QString() << 1;
    QTest::newRow("header II") << QStringLiteral("Stav k 15.5.") << 2;
  }
  void sestavaIIOpensTheFramedPages() {
    QFETCH(QString, header2);
    QFETCH(int, head_count);
    Workstation w;
    MakeStock(w);
    WireTableScreenHooks();
    TCdsScr screen;
    Show(screen, header2.toStdString());
    // The page name is built from the report's name, an S before the table's base name, and a
    // four-digit page number.
    const std::string page1 = "C:\\A_Run\\Sestavy\\R_SSklad_0001.Rtf";
    bool seen = false;
    // The script has to be in place before the button is pressed, because the press returns only
    // after the modal window has closed. Its checks would be skipped silently if no such window
    // opened, which is why seen is verified afterwards.
    OnNextModal(&screen, [&](QWidget* modal) {
      auto* ram = qobject_cast<TRam*>(modal);
      if (ram == nullptr) return;
      seen = true;
      const RamPageInput& in = ram->model().input();
      QCOMPARE(in.report_file, screen.report_file());
      QCOMPARE(in.layout, ComputeColumnLayout({6, 12, 4}, 0, LayoutKind::FramedRtf, !header2.isEmpty()));
      QCOMPARE(in.head_count, head_count);
      QCOMPARE(ram->model().page_count(), 1);
      QVERIFY(PathIsFile(page1));
      // Three records fit on one page, so no second file may appear.
      QVERIFY(!PathIsFile("C:\\A_Run\\Sestavy\\R_SSklad_0002.Rtf"));
      const QString shown = ram->editor()->toPlainText();
      for (const char* value : {"SROUB", "MATICE", "PODLOZKA"}) QVERIFY2(shown.contains(value), value);
      QVERIFY(shown.contains(QChar(0x2502)));  // the frames are drawn
      if (!header2.isEmpty()) QVERIFY(shown.contains(header2));
      // The head line shows in maroon, the table in the automatic colour.
      QCOMPARE(ColorOf(*ram->editor(), QStringLiteral("Zobrazeni/opis souboru")), QColor(128, 0, 0));
      // An invalid colour means that no foreground was set, which is how the automatic colour
      // shows in the document.
      QVERIFY(!ColorOf(*ram->editor(), QStringLiteral("SROUB")).isValid());
      ram->reject();
    });
    Press(screen, "  Sestava II");
    QVERIFY(seen);
    QVERIFY(!PathIsFile(page1));  // closing the window removed its pages
    screen.close();
  }

  void sestavaIIIOpensTheGraphicPages() {
    Workstation w;
    MakeStock(w);
    WireTableScreenHooks();
    TCdsScr screen;
    Show(screen, "Stav k 15.5.");
    const std::string page1 = "C:\\A_Run\\Sestavy\\I_SSklad_0001.Jpg";
    bool seen = false;
    OnNextModal(&screen, [&](QWidget* modal) {
      auto* ima = qobject_cast<TIma*>(modal);
      if (ima == nullptr) return;
      seen = true;
      const TablePagesInput& in = ima->input();
      QCOMPARE(in.report_file, screen.report_file());
      QCOMPARE(in.def_file, std::string(kReportWorkDef));
      // The same widths as for the framed pages, but laid out for the Graphic kind; the final true
      // stands for the second header line passed to Show.
      QCOMPARE(in.layout, ComputeColumnLayout({6, 12, 4}, 0, LayoutKind::Graphic, true));
      QCOMPARE(in.head_count, 2);
      // With two head lines, NumRow less 2 rows remain for the table on each page.
      QCOMPARE(in.rows_per_page, PrintSettings().NumRow - 2);
      QCOMPARE(in.header_font.Name, std::string("Courier New"));
      // Style is a set of flags, so bold is tested by its bit and other flags may be set beside
      // it.
      QVERIFY(in.header_font.Style & kFontBold);
      QCOMPARE(in.body_font.Size, PrintSettings().Font.Size);
      QCOMPARE(in.frame_color, kFrameBlue);
      // The pages were made at once and page 1 is shown.
      QCOMPARE(ima->model().page_count(), 1);
      QVERIFY(PathIsFile(page1));
      QVERIFY(!ima->page_image().isNull());
      ima->reject();
    });
    Press(screen, "  Sestava III");
    QVERIFY(seen);
    QVERIFY(!PathIsFile(page1));  // closing the window removed its pages
    screen.close();
  }

  void excelWritesTheWorkbookAndOpensIt() {
    Workstation w;
    MakeStock(w);
    QTemporaryDir bin;
    const QString opened = bin.filePath(QStringLiteral("opened.txt"));
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    {
      QFile script(opener);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8());
      script.close();
      QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The guard has to outlive the key press, as the opener is looked up on PATH at that moment.
    PathGuard path(bin.path());
    WireTableScreenHooks();
    TCdsScr screen;
    Show(screen);
    Press(screen, "  Excel");
    QVERIFY(!w.port.Saw(kExcelMissing));
    const std::string host = w.Host(kWorkbook);
    const std::optional<xlsx::Sheet> sheet = xlsx::ReadXlsx(ReadHost(host));
    QVERIFY(sheet.has_value());
    QCOMPARE(sheet->rows.size(), size_t(5));  // names, an empty row, three records
    const std::vector<std::vector<std::string>> expected = {
        {"Kod", "Nazev", "Mj"}, {}, {"A1", "SROUB", "KS"}, {"B2", "MATICE", "KS"}, {"A10", "PODLOZKA", "KG"}};
    for (size_t r = 0; r < expected.size(); ++r) {
      std::vector<std::string> row;
      // Empty cells are left out, so the blank second row equals {} whether the reader returns it
      // with no cells or with empty ones.
      for (const xlsx::Cell& cell : sheet->rows[r])
        if (cell.kind != xlsx::Cell::Kind::Empty) row.push_back(cell.text);
      QCOMPARE(row, expected[r]);
    }
    QTRY_COMPARE(ReadHost(opened.toStdString()), host);  // the opener runs on its own
    screen.close();
  }

  void wordPastesTheReportWithPagingOff_data() {
    QTest::addColumn<bool>("opener");
    QTest::newRow("opened in the report font") << true;
    QTest::newRow("no opener: only the message, the clipboard filled") << false;
  }
  void wordPastesTheReportWithPagingOff() {
    QFETCH(bool, opener);
    Workstation w;
    MakeStock(w);
    QTemporaryDir bin;
    const QString opened = bin.filePath(QStringLiteral("opened.txt"));
    const QString program = bin.filePath(QStringLiteral("opener"));
    {
      QFile script(program);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8());
      script.close();
      QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The opener is named through ZORW_OPENER here and PATH stays as it is, because unzip is
    // needed further down. In the second row the variable points to a file that was never created,
    // so nothing can be started.
    qputenv("ZORW_OPENER", opener ? program.toUtf8() : bin.filePath(QStringLiteral("none")).toUtf8());
    // Whatever text is found on the clipboard later must then come from this press.
    QGuiApplication::clipboard()->clear();
    WireTableScreenHooks();
    TCdsScr screen;
    Show(screen);
    // Messages from opening the screen are dropped, so the checks below can compare the complete
    // list.
    w.port.Clear();
    Press(screen, "  Word");
    // Unset before the first check of this function that could return early, so the value does not
    // leak into the next test.
    qunsetenv("ZORW_OPENER");
    // Paging off: one heading, no page header line and no page break.
    const QString pasted = QGuiApplication::clipboard()->text();
    for (const char* value : {"Kod", "SROUB", "MATICE", "PODLOZKA"}) QVERIFY2(pasted.contains(value), value);
    QVERIFY(!pasted.contains(QStringLiteral("STR:")));
    QVERIFY(!pasted.contains(QLatin1Char('\f')));
    const std::string document = w.Host("C:\\A_Run\\Work\\SSklad.Odt");
    if (!opener) {
      // The clipboard checks above have already passed for this row too: the report is pasted even
      // when nothing can open the document.
      QCOMPARE(w.port.texts(), std::vector<std::string>{kWordMissing});
      QVERIFY(!PathIsFile(document));
      screen.close();
      return;
    }
    QVERIFY(w.port.messages().empty());
    QTRY_COMPARE(ReadHost(opened.toStdString()), document);
    QProcess unzip;
    // An Odt file is a zip archive. With -p both members go to standard output one after the
    // other, so the font name is found whether it is in the content or in the styles.
    unzip.start(QStringLiteral("unzip"),
                {"-p", QString::fromStdString(document), "content.xml", "styles.xml"});
    QVERIFY(unzip.waitForFinished(30000));
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    QVERIFY(xml.contains(QStringLiteral("PODLOZKA")));
    QVERIFY(xml.contains(QString::fromStdString(PrintSettings().Font.Name)));
    screen.close();
  }

  void excelWithoutAnOpenerShowsOnlyTheMessage() {
    Workstation w;
    MakeStock(w);
    QTemporaryDir empty;
    // An empty directory as PATH leaves no opener to be found.
    PathGuard path(empty.path());
    WireTableScreenHooks();
    TCdsScr screen;
    Show(screen);
    w.port.Clear();
    Press(screen, "  Excel");
    QVERIFY(w.port.Saw(kExcelMissing));
    // Exactly one message is allowed, and the next check requires that no workbook is left in the
    // work directory.
    QCOMPARE(w.port.messages().size(), size_t(1));
    QVERIFY(!PathIsFile(kWorkbook));
    screen.close();
  }
};

// The test main declares this function itself and sees only a QObject, so the class can stay in
// this file together with its moc output. The object has no parent and passes to the caller.
QObject* NewTableScreenHooksTest() {
  return new TableScreenHooksTest;
}

}  // namespace zorw::test

#include "table_screen_hooks_test.moc"
