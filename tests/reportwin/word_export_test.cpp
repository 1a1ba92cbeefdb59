// The Word export: every save-format code makes a real file that another program reads back with the
// text and its Czech letters, the visible document and the clipboard, the pages as pictures (range,
// order, names, work copy), codes that do nothing, missing programs, and the batch command.
#include "render/word_export.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "batch/batch.h"
#include "common/text_helpers.h"
#include "dialogs/word_export_window.h"
#include "office_convert.h"
#include "render/word_document.h"
#include "reportwin_fixture.h"
#include "reportwin_tests.h"

namespace zorw::test {
namespace {

// "Příliš žluťoučký kůň" in Windows-1250 and in UTF-8.
constexpr const char* kCzech = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
// The read-back checks search for this decoded form, because the other programs' output reaches
// the tests as UTF-8, while the bytes in kCzech are only right for byte-exact comparisons.
const QString kCzechUtf8 = QString::fromUtf8("Příliš žluťoučký kůň");
// The lines end in CR LF and the letters are single Windows-1250 bytes, so a saved text file can
// be compared byte for byte. The table row has a wide gap of spaces, and the read-back checks look
// for its parts on either side of the gap.
const std::string kText =
    std::string("Inventurni soupis\r\n") + kCzech + "\r\nM001  Sroub M8        12,00\r\n";

// The TypeWriter hint makes Qt pick another fixed-pitch face where Courier New is not installed,
// which keeps the columns of the text aligned.
QFont ReportFace() {
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// A program that writes its arguments into `log` (one per line) and ends.
std::string RecordingProgram(const std::string& dir, const std::string& log) {
  const std::string path = dir + "/opener";
  // The script appends, so a second start would add a line and show up in a later comparison of
  // the log. The log path stands in single quotes: spaces in it are fine, a quote character would
  // end it early.
  zorw::testing::TempDriveMap::Put(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log + "'\n");
  // Without the execute permission the file could not be started as a program.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// Blocks for up to two minutes. A tool that is not installed gives an empty string rather than an
// error, so the caller's search in the output is what fails. Error output is not returned.
QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The widths of the images in a PDF, in page order (pdfimages -list).
QList<int> PdfImageWidths(const std::string& pdf) {
  QList<int> widths;
  const QStringList lines = Run(QStringLiteral("pdfimages"), {"-list", QString::fromStdString(pdf)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The list begins with a heading and a line of dashes, so the data start at index 2. Collapsing
  // the padding makes the columns splittable: a row that starts `1 0 image 130 195` has the type
  // in cell 2 and the width 130 in cell 3. Rows of another type, such as soft masks, are not
  // counted.
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList cells = lines[i].simplified().split(QLatin1Char(' '));
    if (cells.size() > 4 && cells[2] == QStringLiteral("image")) widths.append(cells[3].toInt());
  }
  return widths;
}

// Page n of a report as an image n * 10 + 100 pixels wide, so that a PDF shows which pages it holds.
std::string PageFile(int page) {
  return "C:\\A_Run\\Sestavy\\T_I_SSklad_" + IntTextZ(page, 4) + ".Jpg";
}
// Page 3 becomes 130 pixels wide, and the width is what identifies it later. A height of 80 is
// less than 1.5 times any of these widths, so each page needs padding. A failed QVERIFY leaves
// only this helper; the calling test is marked as failed but runs on.
void PutPages(Workstation& w, int count) {
  for (int page = 1; page <= count; ++page) {
    QImage image(100 + page * 10, 80, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(QString::fromStdString(w.Host(PageFile(page))), "JPG"));
  }
}

// The comparison is cut to the bytes there are, so an empty or short file gives false instead of
// an exception.
bool StartsWith(const std::string& bytes, const std::string& magic) {
  return bytes.compare(0, magic.size(), magic) == 0;
}

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills a table, and the slot
// without the ending runs once for each row. Tests that touch files build their own Workstation,
// but the clipboard, the WordChooser() hook and the environment belong to the whole process and
// carry over from one test to the next unless they are reset.
class WordExportTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFormatCodeMakesAFileAnotherProgramReads() {
    if (zorw::testing::SofficePath().empty()) QSKIP("LibreOffice is not installed");
    Workstation w;
    const std::string dir = w.map.root() + "/out";
    std::filesystem::create_directories(dir);
    WordDocument doc;
    doc.SetFont(ReportFace());
    doc.Paste(kText);
    // For the two text formats `magic` is simply the first line of the text. Where office_reads is
    // false, the file is checked further down in another way: byte for byte, or with the PDF tools
    // and unzip.
    struct Case {
      int code;
      const char* name;
      std::string magic;
      bool office_reads;  // read back by LibreOffice's text conversion
    };
    // The signatures show the real container: D0 CF 11 E0 opens a compound file, PK 03 04 a ZIP
    // package. The names need different stems, because the conversion below puts its results into
    // one folder as stem plus .txt, and two equal stems would overwrite each other.
    const std::vector<Case> cases = {
        {kWordDoc, "doc.Doc", "\xD0\xCF\x11\xE0", true},
        {kWordTxt, "win.Txt", "Inventurni soupis\r\n", false},
        {kWordTxtDos, "dos.Txt", "Inventurni soupis\r\n", false},
        {kWordRtf, "rtf.Rtf", "{\\rtf1", true},
        {kWordHtml, "html.Html", "<!DOCTYPE", true},
        {kWordXml, "xml.Xml", "<?xml", true},
        {kWordPdf, "pdf.Pdf", "%PDF-", false},
        {kWordXps, "xps.Xps", "PK\x03\x04", false},
    };
    std::vector<std::string> office_files;
    for (const Case& c : cases) {
      const std::string file = dir + "/" + c.name;
      QVERIFY2(doc.SaveAs(file, c.code), c.name);
      const std::string bytes = zorw::testing::ReadHostFile(file);
      QVERIFY2(StartsWith(bytes, c.magic), c.name);
      if (c.office_reads) office_files.push_back(file);
    }
    // The text files hold the text itself with CR LF, in Windows-1250 and in code page 852.
    QCOMPARE(zorw::testing::ReadHostFile(dir + "/win.Txt"), kText);
    // RecodeText turns the Windows-1250 text into code page 852 here, the numbers 1 and 2 choosing
    // the source and the target.
    QCOMPARE(zorw::testing::ReadHostFile(dir + "/dos.Txt"), RecodeText(kText, 1, 2));
    // The bytes are also spelled out, so the check does not rest on RecodeText alone: the letters
    // that are F8, ED and 9A in Windows-1250 must be FD, A1 and E7 in code page 852.
    QVERIFY(zorw::testing::ReadHostFile(dir + "/dos.Txt").find("P\xFD\xA1li\xE7") != std::string::npos);
    // The visible document's OpenDocument text is read back with them.
    WordPrograms programs;
    // The recording script takes the place of the desktop's opener, so no window opens and the
    // argument it was given can be checked.
    programs.opener = RecordingProgram(w.map.root(), w.map.root() + "/opened.log");
    QVERIFY(WordPasteText(kText, "C:\\A_Run\\Sestavy\\SSklad.Ses", ReportFace(), Qt::black, programs));
    // The work document takes its base name from the report path: SSklad.Ses gives SSklad.Odt in
    // the Work folder.
    office_files.push_back(w.Host("C:\\A_Run\\Work\\SSklad.Odt"));
    // The script may still be running when WordPasteText returns, so the comparison is retried for
    // a while. The log holds the host path, not the drive-letter path, since the opener is a host
    // program.
    QTRY_COMPARE(zorw::testing::ReadHostFile(w.map.root() + "/opened.log"),
                 w.Host("C:\\A_Run\\Work\\SSklad.Odt") + "\n");

    const std::string back = w.map.root() + "/back";
    // All the files are converted in one call, and the UTF8 filter option makes the results
    // comparable with kCzechUtf8.
    QVERIFY(zorw::testing::OfficeConvert(office_files, "txt:Text (encoded):UTF8", back));
    for (const std::string& file : office_files) {
      std::string base = std::filesystem::path(file).stem().string();
      const QString text = QString::fromStdString(zorw::testing::ReadHostFile(back + "/" + base + ".txt"));
      QVERIFY2(text.contains(kCzechUtf8), file.c_str());
      QVERIFY2(text.contains(QStringLiteral("Sroub M8")), file.c_str());
    }
    // The PDF keeps its text as text, in the report font's face.
    const QString pdf_text = PdfPageText(dir + "/pdf.Pdf", 1);
    // Finding the letters by text extraction proves that the PDF holds characters and not just
    // drawn outlines.
    QVERIFY(pdf_text.contains(kCzechUtf8));
    QVERIFY(pdf_text.contains(QStringLiteral("Sroub M8")));
    QVERIFY(pdf_text.contains(QStringLiteral("12,00")));
    QVERIFY(Run(QStringLiteral("pdffonts"), {QString::fromStdString(dir + "/pdf.Pdf")})
                .contains(QStringLiteral("Mono")));
    // The XPS is a package with its first page (Ghostscript draws the text as shapes).
    QVERIFY(Run(QStringLiteral("unzip"), {"-l", QString::fromStdString(dir + "/xps.Xps")})
                .contains(QStringLiteral("Documents/1/Pages/1.fpage")));
  }

  // Goes the whole way from a report file on a mapped drive to the clipboard and the opened
  // document, then repeats it with a file that does not exist.
  void pasteFillsTheClipboardAndOpensTheDocument() {
    Workstation w;
    const std::string log = w.map.root() + "/opened.log";
    WordPrograms programs;
    programs.opener = RecordingProgram(w.map.root(), log);
    w.Put("C:\\A_Run\\Sestavy\\SSklad.Ses", kText);
    QVERIFY(WordPasteFile("C:\\A_Run\\Sestavy\\SSklad.Ses", ReportFace(), Qt::black, programs));
    // The clipboard text has plain LF line ends and decoded letters, although the file holds CR LF
    // and Windows-1250 bytes.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromUtf8("Inventurni soupis\nPříliš žluťoučký kůň\n"
                               "M001  Sroub M8        12,00\n"));
    QVERIFY(w.Exists("C:\\A_Run\\Work\\SSklad.Odt"));
    QTRY_COMPARE(zorw::testing::ReadHostFile(log), w.Host("C:\\A_Run\\Work\\SSklad.Odt") + "\n");
    QVERIFY(w.port.messages().empty());

    // A missing report file: FileFound's warning names it, nothing is opened.
    QVERIFY(!WordPasteFile("C:\\A_Run\\Sestavy\\Chybi.Ses", ReportFace(), Qt::black, programs));
    QVERIFY(w.port.Saw("Chybi.Ses"));
    // Still exactly one line: the log is appended to, so an opener started for the missing file
    // would have added a second.
    QCOMPARE(zorw::testing::ReadHostFile(log), w.Host("C:\\A_Run\\Work\\SSklad.Odt") + "\n");
  }

  void aMissingProgramShowsTheMessageAndChangesNothing_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("missing");
    QTest::newRow("Doc without LibreOffice") << int(kWordDoc) << QStringLiteral("office");
    // Plain text needs no LibreOffice for the target itself, but each save also makes a .Doc work
    // copy, and that fails without it.
    QTest::newRow("Txt without LibreOffice for the work copy") << int(kWordTxt) << QStringLiteral("office");
    QTest::newRow("Xps without Ghostscript") << int(kWordXps) << QStringLiteral("ghostscript");
    // A code of -1 makes the test take the paste path instead of a save.
    QTest::newRow("paste without an opener") << -1 << QStringLiteral("opener");
  }
  void aMissingProgramShowsTheMessageAndChangesNothing() {
    QFETCH(int, code);
    QFETCH(QString, missing);
    Workstation w;
    WordPrograms programs;
    const std::string absent = w.map.root() + "/no/such/program";
    if (missing == QStringLiteral("office")) programs.office = absent;
    if (missing == QStringLiteral("ghostscript")) programs.ghostscript = absent;
    if (missing == QStringLiteral("opener")) programs.opener = absent;
    // Emptied first, so that the text found at the end can only come from this call.
    QGuiApplication::clipboard()->clear();
    // In the paste row this file is no target of the call; it only has to stay as it was.
    const std::string target = "C:\\Export\\Soupis." + (code >= 0 ? WordExtension(code) : std::string("Odt"));
    w.Put(target, "earlier");
    // Both the target and the work copy exist beforehand, so a half-finished save that replaced
    // just one of them would be noticed.
    w.Put("C:\\A_Run\\Work\\Soupis.Doc", "earlier copy");
    if (code >= 0) {
      QVERIFY(!WordSaveText(kText, ReportFace(), Qt::black, code, target, programs));
    } else {
      QVERIFY(!WordPasteText(kText, "C:\\A_Run\\Sestavy\\Soupis.Ses", ReportFace(), Qt::black, programs));
      QVERIFY(!w.Exists("C:\\A_Run\\Work\\Soupis.Odt"));
    }
    QCOMPARE(w.port.texts(), std::vector<std::string>{kWordMissing});
    // The text is on the clipboard even though the call failed, so the user can still paste it by
    // hand.
    QVERIFY(QGuiApplication::clipboard()->text().contains(kCzechUtf8));
    QCOMPARE(w.Read(target), std::string("earlier"));
    QCOMPARE(w.Read("C:\\A_Run\\Work\\Soupis.Doc"), std::string("earlier copy"));
  }

  void aCodeOutsideTheTableWritesNothing_data() {
    QTest::addColumn<int>("code");
    // These values lie before, between and after the codes in use; 5, for example, sits right
    // beside 6, which the batch test saves as RTF.
    for (int code : {-1, 1, 3, 5, 7, 12, 16, 19}) QTest::newRow(qPrintable(QString::number(code))) << code;
  }
  void aCodeOutsideTheTableWritesNothing() {
    QFETCH(int, code);
    Workstation w;
    // An empty extension is how WordExtension reports a code it does not know.
    QCOMPARE(WordExtension(code), std::string());
    w.Put("C:\\Export\\Soupis.Doc", "earlier");
    QVERIFY(!WordSaveText(kText, ReportFace(), Qt::black, code, "C:\\Export\\Soupis.Doc"));
    QVERIFY(!WordDocument().SaveAs(w.map.root() + "/any", code));
    QVERIFY(!std::filesystem::exists(w.map.root() + "/any"));
    QCOMPARE(w.Read("C:\\Export\\Soupis.Doc"), std::string("earlier"));
    QVERIFY(!w.Exists("C:\\A_Run\\Work\\Soupis.Doc"));
    // Such a code is refused silently: the caller gets false and the user sees no message, unlike
    // with a missing program.
    QVERIFY(w.port.messages().empty());
  }

  void theChosenNameGetsTheFormatsExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("target");
    QTest::newRow("name only") << "D:\\Export\\Soupis" << int(kWordPdf) << "D:\\Export\\Soupis.Pdf";
    QTest::newRow("typed extension replaced")
        << "D:\\Export\\Soupis.txt" << int(kWordDoc) << "D:\\Export\\Soupis.Doc";
    QTest::newRow("DOS text") << "D:\\Soupis" << int(kWordTxtDos) << "D:\\Soupis.Txt";
    QTest::newRow("host path") << "/tmp/x/Soupis" << int(kWordXps) << "/tmp/x/Soupis.Xps";
  }
  void theChosenNameGetsTheFormatsExtension() {
    QFETCH(QString, chosen);
    QFETCH(int, code);
    QFETCH(QString, target);
    QCOMPARE(QString::fromStdString(WordTarget(chosen.toStdString(), code)), target);
    // The work copy keeps only the base name. Whatever the folder and format of the target, the
    // four rows lead to the same Soupis.Doc.
    QCOMPARE(WordWorkCopy(target.toStdString()), std::string("C:\\A_Run\\Work\\Soupis.Doc"));
  }

  // The expected height is the largest of the page's own height, 1.5 times its width, and
  // page_height. For 200 x 100 that is 300 with no page_height and 500 with 500; for 100 x 400 the
  // own 400 wins over both 150 and 200.
  void pagePicturesAreAtLeastHalfAgainAsTallAsWide_data() {
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("page_height");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("wide page padded") << QSize(200, 100) << 0 << QSize(200, 300);
    QTest::newRow("tall page kept") << QSize(100, 400) << 0 << QSize(100, 400);
    QTest::newRow("padded to the table pages' height") << QSize(200, 100) << 500 << QSize(200, 500);
    QTest::newRow("never cut") << QSize(100, 400) << 200 << QSize(100, 400);
  }
  void pagePicturesAreAtLeastHalfAgainAsTallAsWide() {
    QFETCH(QSize, page);
    QFETCH(int, page_height);
    QFETCH(QSize, picture);
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage made = WordPagePicture(image, page_height);
    QCOMPARE(made.size(), picture);
    // The page sits at the top, so its first pixel stays black; padding is added below in white,
    // and without padding the last row is still the page's black.
    QCOMPARE(made.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(made.pixelColor(0, picture.height() - 1),
             picture.height() > page.height() ? QColor(Qt::white) : QColor(Qt::black));
  }

  void pagesBecomeAPdfOfTheRangeInPageOrder_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("Str1 = Str2 = 3") << 3 << 3 << QList<int>{130};
    QTest::newRow("2 to 4") << 2 << 4 << QList<int>{120, 130, 140};
  }
  void pagesBecomeAPdfOfTheRangeInPageOrder() {
    if (zorw::testing::SofficePath().empty()) QSKIP("LibreOffice is not installed");
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, widths);
    Workstation w;
    PutPages(w, 4);
    std::filesystem::create_directories(w.Host("C:\\Export"));
    std::vector<std::string> asked;
    // The hook stands in for the save dialog and answers with a name without extension, so the
    // .Pdf in the result has to come from the chosen format.
    WordChooser() = [&](QWidget*, const std::string& filter, const std::string& dir,
                        const std::string& name) {
      asked = {filter, dir, name};
      return std::optional<std::string>("C:\\Export\\Soupis");
    };
    std::vector<int> shown;
    // The result is stored and checked only after the hook has been reset. A failing QVERIFY
    // returns at once, and would otherwise leave a hook holding references to this function's dead
    // locals.
    const bool made = WordSavePagesAs(nullptr, "C:\\A_Run\\Sestavy\\SSklad.Ses", PageFile, from, to, kWordPdf,
                                      [&](int page, int) { shown.push_back(page); });
    WordChooser() = nullptr;
    QVERIFY(made);
    // The dialog is offered the filter of the format and the folder and base name of the report.
    QCOMPARE(asked, (std::vector<std::string>{"Pdf soubory|*.Pdf", "C:\\A_Run\\Sestavy", "SSklad"}));
    QCOMPARE(shown.front(), to);  // from the last page down
    QCOMPARE(PdfPageCount(w.Host("C:\\Export\\Soupis.Pdf")), widths.size());
    // Each page image is padded to 1.5 times its width and lands on its own page, in page order.
    QCOMPARE(PdfImageWidths(w.Host("C:\\Export\\Soupis.Pdf")), widths);
    // The work copy is a Word document even when the target is a PDF.
    QVERIFY(StartsWith(w.Read("C:\\A_Run\\Work\\Soupis.Doc"), "\xD0\xCF\x11\xE0"));
    QVERIFY(w.port.Saw("Byl vytvoren soubor: \r\r     C:\\Export\\Soupis.Pdf\r\rMa byt zobrazen ?"));
  }

  void aMissingPageStopsBeforeTheSaveDialog() {
    Workstation w;
    PutPages(w, 4);
    // A page in the middle is removed, so looking at just the first or last page of the range
    // would not find the gap.
    std::filesystem::remove(w.Host(PageFile(3)));
    bool asked = false;
    WordChooser() = [&](QWidget*, const std::string&, const std::string&, const std::string&) {
      asked = true;
      return std::optional<std::string>();
    };
    QVERIFY(!WordSavePagesAs(nullptr, "C:\\A_Run\\Sestavy\\SSklad.Ses", PageFile, 1, 4, kWordPdf));
    WordChooser() = nullptr;
    QVERIFY(!asked);
    // One message names the missing page, and the remaining pages add none.
    QCOMPARE(w.port.messages().size(), size_t{1});
    QVERIFY(w.port.Saw("T_I_SSklad_0003.Jpg"));
  }

  void batchWordSaveWritesTheTargetAndTheWorkCopyOrNothing() {
    if (zorw::testing::SofficePath().empty()) QSKIP("LibreOffice is not installed");
    Workstation w;
    w.Put("C:\\Data\\Soupis.Txt", kText);
    const std::string target = w.map.root() + "/Soupis.Rtf";
    // Runs the command inside the test process, with the drive map passed as an argument; `out`
    // may be left null when the printed text does not matter.
    const auto run = [&](const std::string& code, std::string* out = nullptr) {
      std::ostringstream o, e;
      const int rc = batch::RunBatch(
          {"--drives", w.map.map(), "word", "save", "C:\\Data\\Soupis.Txt", code, target}, o, e, false);
      if (out) *out = o.str();
      return rc;
    };
    // The code without a format comes first, while there is no target yet, so a file written by
    // mistake would be seen.
    QCOMPARE(run("5"), batch::kExitFailed);
    QVERIFY(!std::filesystem::exists(target));
    std::string printed;
    QCOMPARE(run("6", &printed), batch::kExitOk);
    QVERIFY(StartsWith(zorw::testing::ReadHostFile(target), "{\\rtf1"));
    // On success the command prints the path of the work copy last.
    QVERIFY(QString::fromStdString(printed).endsWith(QStringLiteral("Soupis.Doc\n")));
    // Without LibreOffice the earlier target stays.
    qputenv("ZORW_SOFFICE", "/no/such/soffice");
    QCOMPARE(run("6"), batch::kExitFailed);
    qunsetenv("ZORW_SOFFICE");
    QVERIFY(StartsWith(zorw::testing::ReadHostFile(target), "{\\rtf1"));
  }

  void batchWordPagesSavesARangeOfTheTextPages_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("message");
    QTest::newRow("pages 2 to 3") << QStringList{"2", "3", "17"} << batch::kExitOk << 2 << QString();
    QTest::newRow("beyond the last page")
        << QStringList{"3", "9", "17"} << batch::kExitFailed << 0 << "Zvolena strana je mimo rozsah !";
    QTest::newRow("from above to") << QStringList{"3", "2", "17"} << batch::kExitFailed << 0
                                   << "Strana 1 je vetsi nez Strana 2 !";
    QTest::newRow("a code that does nothing")
        << QStringList{"1", "2", "5"} << batch::kExitFailed << 0 << QString();
  }
  void batchWordPagesSavesARangeOfTheTextPages() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(int, pages);
    QFETCH(QString, message);
    // Only the row that really converts pages needs LibreOffice; the refused ranges and codes are
    // tested without it too.
    if (code == batch::kExitOk && zorw::testing::SofficePath().empty()) QSKIP("LibreOffice is not installed");
    Workstation w;
    w.Put("C:\\Data\\R.Ses", MakeReport(4, 3));
    const std::string target = w.map.root() + "/Soupis.Pdf";
    std::vector<std::string> argv = {"--drives", w.map.map(), "word", "pages", "C:\\Data\\R.Ses"};
    for (const QString& a : args) argv.push_back(a.toStdString());
    argv.push_back(target);
    std::ostringstream out, err;
    QCOMPARE(batch::RunBatch(argv, out, err, false), code);
    // An empty `message` is contained in any text, so for those rows the exit code and the files
    // decide.
    QVERIFY2(QString::fromStdString(err.str()).contains(message), err.str().c_str());
    if (pages == 0) {
      QVERIFY(!std::filesystem::exists(target));
      return;
    }
    QCOMPARE(PdfPageCount(target), pages);
    // One picture for each page, so no page is split over two or left without its picture.
    QCOMPARE(PdfImageWidths(target).size(), pages);
  }
};

// The class is defined in this source file alone, which is also why its .moc is included at the
// end; other code reaches it through this function. The object has no parent, so the caller owns
// it.
QObject* NewWordExportTest() {
  return new WordExportTest;
}

}  // namespace zorw::test

#include "word_export_test.moc"
