// The text editor: text files keep their code page and line ends, rich-text files keep their subset,
// saving is atomic, a failed save is reported, closing asks about changes; the Word entries take the
// editor's text.
#include "dialogs/text_editor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <memory>

#include "dialogs/rich_text_convert.h"
#include "dialogs/word_export_window.h"
#include "dialogs_fixture.h"
#include "dialogs_tests.h"
#include "office_convert.h"
#include "platform/file_system.h"
#include "render/word_document.h"
#include "rtf/rtf_reader.h"

namespace zorw::test {
namespace {

// Inserts through a cursor of its own, so the caret of the widget stays where it was. A leading
// "\n" in the text starts a new line, without it the text continues the last one; either way the
// document counts as changed.
void AppendLine(QTextEdit* editor, const QString& text) {
  QTextCursor cursor(editor->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

// Two paragraphs with code page 1250 bytes as RTF escapes, such as \'ec for ě. The first is
// centred, bold, Tahoma, \fs28 (half-points, so 14 points). The second falls into five runs: "Tisk
// ", the italic "dokladů", " a ", the underlined "podtržené" and "."; the rich-text test finds its
// runs by these positions, so a change here shifts its indexes.
const char kHelpRtf[] =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Courier New;}"
    "{\\f1\\fswiss\\fcharset238 Tahoma;}}\r\n"
    "\\pard\\qc\\b\\f1\\fs28 N\\'e1pov\\'ecda\\b0\\par\r\n"
    "\\pard\\f0\\fs20 Tisk \\i doklad\\'f9\\i0  a \\ul podtr\\'9een\\'e9\\ulnone .\\par\r\n}";

}  // namespace

// Files are written on the fixture's host disk under "d/", opened by the editor under "D:\", and
// compared as raw bytes after the save. Questions and messages go to the fixture's port: a test
// queues its answers with Script before the step that asks, and looks for the text with Saw
// afterwards.
class TextEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before each test function and again before each data row, so files, queued
  // answers and recorded messages of one row do not reach the next.
  void init() { fixture_ = std::make_unique<DialogsFixture>(); }
  // Runs after the test function has returned, when its local editor is already destroyed; the
  // editor therefore never outlives the fixture.
  void cleanup() { fixture_.reset(); }

  // The test appends "\nČást", which is \xc8\xe1st in code page 1250, so "saved" is the content
  // plus that line with the file's own line ends. A \x escape in C++ takes in every hex digit that
  // follows, so the letter after one must not be 0-9 or a-f.
  void textFileKeepsCodePageAndLineEnds_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("saved");
    // The final line end is not an extra empty line in the editor: the appended text comes
    // directly after "02 Sprava", and the line end is put back behind it at the save.
    QTest::newRow("CR LF") << QByteArray("01 Podnik \xe8\xed\x9a\r\n02 Sprava\r\n")
                           << QByteArray("01 Podnik \xe8\xed\x9a\r\n02 Sprava\r\n\xc8\xe1st\r\n");
    QTest::newRow("bare LF") << QByteArray("a\nb\n") << QByteArray("a\nb\n\xc8\xe1st\n");
    // The break before the new line takes the file's CR LF, yet none is added at the end, because
    // the file had none there.
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n\xc8\xe1st");
    // QTextDocument::toPlainText() turns a no-break space into an ordinary one, so a save built on
    // it alone would write \x20 in place of \xa0.
    QTest::newRow("no-break space kept")
        << QByteArray("x\xa0y\r\n") << QByteArray("x\xa0y\r\n\xc8\xe1st\r\n");
    QTest::newRow("report pages and tabs kept")
        << QByteArray("Strana 1\r\n\f\r\nA\tB\r\n") << QByteArray("Strana 1\r\n\f\r\nA\tB\r\n\xc8\xe1st\r\n");
  }

  void textFileKeepsCodePageAndLineEnds() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, saved);
    fixture_->WriteHostFile("d/QZorW/DefSoub/Dokl.Def", content.toStdString());
    TVEText editor;
    // Set before Open, which shows the text file in this font.
    editor.SetReportFont(QFont(QStringLiteral("Courier New"), 9));
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\Dokl.Def"));
    QVERIFY(!editor.is_rtf());
    QVERIFY(!editor.bold_action()->isEnabled());
    QCOMPARE(editor.editor()->font().family(), QStringLiteral("Courier New"));
    AppendLine(editor.editor(), QStringLiteral("\nČást"));
    QVERIFY(editor.Save());
    QCOMPARE(QByteArray::fromStdString(fixture_->ReadHostFile("d/QZorW/DefSoub/Dokl.Def")), saved);
    // Written through a temporary file that is gone afterwards.
    QCOMPARE(fixture_->HostEntries("d/QZorW/DefSoub"), QStringList{QStringLiteral("Dokl.Def")});
  }

  // A report in a small print font (the document listings' 6 and 5 points) shows enlarged in the
  // same face until a line is 12 pixels high or more; a readable font is shown as it is.
  void smallReportFontIsShownReadable_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("enlarged");
    QTest::newRow("5 points") << 5 << true;
    QTest::newRow("6 points") << 6 << true;
    QTest::newRow("12 points") << 12 << false;
  }
  void smallReportFontIsShownReadable() {
    QFETCH(int, size);
    QFETCH(bool, enlarged);
    fixture_->WriteHostFile("d/QZorW/DefSoub/ZorD.Ses", "0001  001000000001  Plech\r\n");
    TVEText editor;
    editor.SetReportFont(QFont(QStringLiteral("Courier New"), size));
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\ZorD.Ses"));
    const QFont shown = editor.editor()->document()->defaultFont();
    QCOMPARE(shown.family(), QStringLiteral("Courier New"));
    // Compared with the flag, so it works in both directions: 5 and 6 points must grow, 12 points
    // must not.
    QCOMPARE(shown.pointSizeF() > size, enlarged);
    // Measured on the viewport, since the height in pixels of a point size depends on the
    // resolution of the device it is drawn on.
    QVERIFY(QFontMetrics(shown, editor.editor()->viewport()).height() >= 12);
    // Enlarging belongs to the display only; the save must give back the same bytes.
    QVERIFY(editor.Save());
    QCOMPARE(QByteArray::fromStdString(fixture_->ReadHostFile("d/QZorW/DefSoub/ZorD.Ses")),
             QByteArray("0001  001000000001  Plech\r\n"));
  }

  void richTextFileKeepsItsSubset() {
    fixture_->WriteHostFile("d/QZorW/Dokum/Help.Rtf", kHelpRtf);
    TVEText editor;
    QVERIFY(editor.Open("D:\\QZorW\\Dokum\\Help.Rtf"));
    QVERIFY(editor.is_rtf());
    QVERIFY(editor.bold_action()->isEnabled());
    QTextDocument* doc = editor.editor()->document();
    // The \par that ends the second paragraph must not open an empty third block.
    QCOMPARE(doc->blockCount(), 2);
    QCOMPARE(doc->firstBlock().text(), QStringLiteral("Nápověda"));
    QCOMPARE(doc->firstBlock().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(doc->firstBlock().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));

    // Bold typed at the end of the second paragraph.
    QTextCursor cursor(doc);
    // The bold action and insertPlainText both work at the widget's own cursor, so that cursor has
    // to be moved first. AppendLine would not do here, as it writes through a separate cursor.
    // Bold is switched on before the text goes in, because inserted text takes the current
    // character format.
    cursor.movePosition(QTextCursor::End);
    editor.editor()->setTextCursor(cursor);
    editor.bold_action()->trigger();
    editor.editor()->insertPlainText(QStringLiteral(" Konec"));
    QVERIFY(editor.Save());

    const rtf::RtfDocument read = rtf::ReadRtf(fixture_->ReadHostFile("d/QZorW/Dokum/Help.Rtf"));
    QCOMPARE(read.paragraphs.size(), size_t{2});
    QCOMPARE(QString::fromStdString(read.paragraphs[0].Text()), QStringLiteral("Nápověda"));
    QCOMPARE(read.paragraphs[0].align, rtf::Align::Center);
    QVERIFY(read.paragraphs[0].runs[0].style.bold);
    QCOMPARE(read.paragraphs[0].runs[0].style.half_points, 28);
    // Looked up by the font's number in the table that was read back, so the check holds even if
    // the save numbers the fonts differently.
    QCOMPARE(QString::fromStdString(read.FindFont(read.paragraphs[0].runs[0].style.font)->name),
             QStringLiteral("Tahoma"));
    const rtf::Paragraph& body = read.paragraphs[1];
    QCOMPARE(QString::fromStdString(body.Text()), QStringLiteral("Tisk dokladů a podtržené. Konec"));
    QVERIFY(body.runs[1].style.italic);
    QCOMPARE(QString::fromStdString(body.runs[1].text), QStringLiteral("dokladů"));
    QVERIFY(body.runs[3].style.underline);
    // The new text has to be a run of its own: joined to the "." before it, it would either lose
    // its bold or spread it.
    QVERIFY(body.runs.back().style.bold);
    QCOMPARE(QString::fromStdString(body.runs.back().text), QStringLiteral(" Konec"));
  }

  // Works in memory, without a file or an editor. The final comparison covers the whole document,
  // so the font and color tables must come back in the same order too, as the runs refer to them
  // by index.
  void documentConversionRoundTrip() {
    rtf::RtfDocument doc;
    doc.fonts = {{0, "Courier New", 238}, {1, "Tahoma", 238}};
    rtf::Paragraph first;
    first.align = rtf::Align::Right;
    rtf::CharStyle bold;
    bold.bold = true;
    bold.font = 1;
    bold.half_points = 20;
    rtf::CharStyle plain;
    rtf::RtfDocument::Append(first, "Tučně", bold);
    // The tab and the "\n" stay inside one paragraph: the line break has to return as a character
    // of the run, not as a new paragraph.
    rtf::RtfDocument::Append(first, " a\tdál\nnový řádek", plain);
    rtf::CharStyle maroon;
    maroon.color = 1;
    rtf::RtfDocument::Append(first, " hlavička", maroon);
    doc.colors = {rtf::ColorEntry{}, rtf::ColorEntry{false, 128, 0, 0}};
    // The empty second paragraph checks that a block without any text is not dropped.
    doc.paragraphs = {first, rtf::Paragraph{}};
    QTextDocument text;
    const QFont base(QStringLiteral("Courier New"), 12);
    FillTextDocument(doc, text, base);
    // Both directions get the same base font. The plain runs set no font or size, and they must
    // come back that way instead of with Courier New 12 written into them.
    QCOMPARE(FromTextDocument(text, base), doc);
  }

  void closingAsksAboutChanges_data() {
    QTest::addColumn<bool>("answer_yes");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("Yes saves") << true << QByteArray("radek\r\nnovy\r\n");
    QTest::newRow("No drops") << false << QByteArray("radek\r\n");
  }

  void closingAsksAboutChanges() {
    QFETCH(bool, answer_yes);
    QFETCH(QByteArray, stored);
    fixture_->WriteHostFile("d/QZorW/DefSoub/InvP.Def", "radek\r\n");
    // Queued before the key press, because the question is asked and answered while Escape is
    // being handled.
    fixture_->port.Script({answer_yes ? Answer::Yes : Answer::No});
    TVEText editor;
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\InvP.Def"));
    // Without this the later check that the window is not visible would pass for a window that was
    // never open.
    editor.show();
    AppendLine(editor.editor(), QStringLiteral("\nnovy"));
    QTest::keyClick(editor.editor(), Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QVERIFY(fixture_->port.Saw("Ulozit zmeny ?"));
    QCOMPARE(editor.saved(), answer_yes);
    QCOMPARE(QByteArray::fromStdString(fixture_->ReadHostFile("d/QZorW/DefSoub/InvP.Def")), stored);
  }

  void unchangedTextClosesWithoutQuestion() {
    fixture_->WriteHostFile("d/QZorW/DefSoub/InvR.Def", "x\r\n");
    TVEText editor;
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\InvR.Def"));
    editor.show();
    QTest::keyClick(editor.editor(), Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QVERIFY(fixture_->port.messages().empty());
  }

  // A missing file is no failure: Open returns true after the message. The new file gets CR LF at
  // its end although the typed text has none, unlike an existing file that lacks a final line end.
  void missingFileOpensEmptyAndSavingCreatesIt() {
    TVEText editor;
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\DoklZ.Def"));
    QVERIFY(fixture_->port.Saw("nebyl nalezen"));
    QVERIFY(editor.editor()->toPlainText().isEmpty());
    AppendLine(editor.editor(), QStringLiteral("Text za dokladem"));
    QVERIFY(editor.Save());
    QCOMPARE(fixture_->ReadHostFile("d/QZorW/DefSoub/DoklZ.Def"), std::string("Text za dokladem\r\n"));
  }

  void charactersOutsideTheCodePageAsk_data() {
    QTest::addColumn<bool>("answer_yes");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("Yes stores a question mark") << true << true << QByteArray("cena 5 ?\r\n");
    QTest::newRow("No keeps the file") << false << false << QByteArray("cena\r\n");
  }

  // The sign ₤ has no byte in code page 1250. Yes writes "?" in its place, giving "cena 5 ?"; No
  // makes Save return false and leaves the old bytes on the disk.
  void charactersOutsideTheCodePageAsk() {
    QFETCH(bool, answer_yes);
    QFETCH(bool, saved);
    QFETCH(QByteArray, stored);
    fixture_->WriteHostFile("d/QZorW/DefSoub/Dokl.Def", "cena\r\n");
    fixture_->port.Script({answer_yes ? Answer::Yes : Answer::No});
    TVEText editor;
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\Dokl.Def"));
    AppendLine(editor.editor(), QStringLiteral(" 5 ₤"));
    QCOMPARE(editor.Save(), saved);
    QVERIFY(fixture_->port.Saw("mimo kodovou stranku 1250"));
    QCOMPARE(QByteArray::fromStdString(fixture_->ReadHostFile("d/QZorW/DefSoub/Dokl.Def")), stored);
  }

  void failedSaveIsReportedAndKeepsTheFile() {
    fixture_->WriteHostFile("d/QZorW/DefSoub/Dokl.Def", "puvodni\r\n");
    // The file can still be read, so Open succeeds and only the save fails.
    QCOMPARE(SetAttributes("D:\\QZorW\\DefSoub\\Dokl.Def", kAttrReadOnly), 0);
    TVEText editor;
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\Dokl.Def"));
    AppendLine(editor.editor(), QStringLiteral("\nzmena"));
    QVERIFY(!editor.Save());
    QVERIFY(fixture_->port.Saw("nelze ulozit"));
    QVERIFY(!editor.saved());
    // The text must still count as changed after the failure, otherwise closing would drop it
    // without a question.
    QVERIFY(editor.editor()->document()->isModified());
    QCOMPARE(fixture_->ReadHostFile("d/QZorW/DefSoub/Dokl.Def"), std::string("puvodni\r\n"));
    QCOMPARE(fixture_->HostEntries("d/QZorW/DefSoub"), QStringList{QStringLiteral("Dokl.Def")});
    SetAttributes("D:\\QZorW\\DefSoub\\Dokl.Def", 0);
  }

  void wordEntriesTakeTheEditorsText() {
    fixture_->WriteHostFile("d/QZorW/DefSoub/Dokl.Def", "01 Podnik \xe8\xed\x9a\r\n02 Sprava\r\n");
    std::filesystem::create_directories(fixture_->host("d/Export"));
    std::filesystem::create_directories(fixture_->host("c/A_Run/Work"));
    TVEText editor;
    QVERIFY(editor.Open("D:\\QZorW\\DefSoub\\Dokl.Def"));
    AppendLine(editor.editor(), QStringLiteral("\nzm\u011Bna"));  // not saved: the editor's text counts
    for (int code : {kWordDoc, kWordTxt, kWordTxtDos, kWordRtf, kWordHtml, kWordXml, kWordPdf, kWordXps})
      QVERIFY(editor.word_format_action(code) != nullptr);
    QVERIFY(editor.word_format_action(5) == nullptr);

    // "MSWord": the visible document in the editor's font, the text on the clipboard.
    const std::string log = fixture_->host("opened.log");
    // Stands in for the program that opens documents: it writes its first argument, the path, to
    // the log. printf adds no line end, so the log can be compared with the path as it is.
    fixture_->WriteHostFile("opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + log + "'\n");
    // The script is started as a program and needs the execute permission.
    std::filesystem::permissions(fixture_->host("opener"), std::filesystem::perms::owner_all);
    qputenv("ZORW_OPENER", QByteArray::fromStdString(fixture_->host("opener")));
    editor.word_action()->trigger();
    // The environment belongs to the whole process, so the variable is removed before anything
    // else can start the script.
    qunsetenv("ZORW_OPENER");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("01 Podnik číš\n02 Sprava\nzměna"));
    // The opener is a separate process, so the comparison is repeated until the log appears; a log
    // that cannot be read yet counts as empty.
    QTRY_COMPARE(QString::fromStdString(ReadWholeFile(log).value_or("")),
                 QString::fromStdString(fixture_->host("c/A_Run/Work/Dokl.Odt")));

    // A format entry: the save dialog starts at the file, the target gets the extension, then the
    // offer to open it.
    if (zorw::testing::SofficePath().empty()) QSKIP("LibreOffice is not installed");
    std::vector<std::string> asked;
    // Replaces the save dialog, notes what it was asked with, and answers with a path that has no
    // extension; ".Txt" is added by the export.
    WordChooser() = [&](QWidget*, const std::string& filter, const std::string& dir,
                        const std::string& name) {
      asked = {filter, dir, name};
      return std::optional<std::string>("D:\\Export\\Dokl");
    };
    editor.word_format_action(kWordTxt)->trigger();
    // The replacement refers to the local "asked", so it must not stay installed after this test.
    WordChooser() = nullptr;
    QCOMPARE(asked, (std::vector<std::string>{"Txt soubory|*.Txt", "D:\\QZorW\\DefSoub", "Dokl"}));
    QCOMPARE(fixture_->ReadHostFile("d/Export/Dokl.Txt"),
             std::string("01 Podnik \xe8\xed\x9a\r\n02 Sprava\r\nzm\xecna"));
    QVERIFY(fixture_->ReadHostFile("c/A_Run/Work/Dokl.Doc").rfind("\xD0\xCF\x11\xE0", 0) == 0);
    QVERIFY(fixture_->port.Saw("Byl vytvoren soubor: \r\r     D:\\Export\\Dokl.Txt\r\rMa byt zobrazen ?"));
  }

 private:
  std::unique_ptr<DialogsFixture> fixture_;
};

// The object has no parent, so whoever calls this owns it.
QObject* NewTextEditorTest() {
  return new TextEditorTest;
}

}  // namespace zorw::test

#include "text_editor_test.moc"
