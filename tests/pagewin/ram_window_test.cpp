// The framed report window TRam, offscreen: automatic generation and moving between pages, the page
// boxes and their messages, frames off, editing a page, the refusal of a proportional font, an empty
// window without a report, printing pages to PDF, and closing removing the pages.
#include "pagewin/ram_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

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

// A workstation with drive C: and a two-page report of a two-column table.
struct Desk {
  // Writes the definition, the table and then the report generated from them. The five rows give
  // the two pages that the tests expect as "0002" in Str2.
  Desk() {
    c = map.AddDrive('c');
    for (const char* dir : {"/A_Run/Work", "/A_Run/Sestavy", "/A_Run/PomSoub"})
      std::filesystem::create_directories(c + dir);
    const std::vector<Col> cols = {{10, "Material", "Material", "PM"}, {20, "Nazev", "Nazev", "PM"}};
    zorw::testing::TempDriveMap::Put(c + "/A_Run/Work/Sklad.Def", zorw::testing::DefText(cols));
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 5; ++i) rows.push_back({"M00" + std::to_string(i), "Polozka"});
    zorw::testing::WriteTable("C:\\A_Run\\Work\\Sklad.Def", "C:\\A_Run\\Work\\Sklad.Cds", cols, rows);
    ReportSettings s;
    s.table_file = "C:\\A_Run\\Work\\Sklad.Cds";
    s.def_file = "C:\\A_Run\\Work\\Sklad.Def";
    s.report_file = kReport;
    s.header1 = "Sklad";
    GenerSes(s, true, 9, "", "", "", nullptr);
    input.report_file = kReport;
    // The widths 10 and 20 repeat those in `cols`; the framed lines checked in the tests depend on
    // them.
    input.layout = ComputeColumnLayout({10, 20}, 0, LayoutKind::FramedRtf, false);
    input.head_count = 1;
  }
  // Takes any installed clock out of use before the members, `clock` among them, are destroyed.
  ~Desk() { SetClock(nullptr); }
  bool Exists(const std::string& system_path) const {
    return HostPath(system_path) && PathIsFile(system_path);
  }

  static constexpr const char* kReport = "C:\\A_Run\\Sestavy\\SSklad.Ses";
  zorw::testing::TempDriveMap map;
  std::string c;
  ScriptedPort port;
  ScopedPort port_guard{port};
  FixedClock clock{LocalDateTime{2017, 5, 15, 9, 30, 0}};
  RamPageInput input;
};

// Each slot works on a fresh Desk and TRam, so pages, messages and settings do not carry over from
// one test to the next.
class RamWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void generatesOnShowAndMovesBetweenPages() {
    Desk d;
    TRam w;
    QCOMPARE(w.windowTitle(), QStringLiteral("  Vytvoreni sestavy ohranicene ramecky"));
    w.SetInput(d.input);
    w.SetAutoGenerate(true);
    w.show();
    QCOMPARE(w.str1_edit()->text(), QStringLiteral("0001"));
    QCOMPARE(w.str2_edit()->text(), QStringLiteral("0002"));
    QCOMPARE(w.gauge()->value(), 0);
    const QString page1 = w.editor()->toPlainText();
    QVERIFY(page1.contains(QStringLiteral("\u250C")));
    QVERIFY(page1.contains(QStringLiteral("STR:    1")));
    QVERIFY(page1.contains(QStringLiteral("\u2502M001       \u2502Polozka")));
    QTest::mouseClick(w.Button(QStringLiteral("Nasledujici stranka")), Qt::LeftButton);
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("STR:    2")));
    // Already on page 2 of 2, so this second click must leave the page as it is.
    QTest::mouseClick(w.Button(QStringLiteral("Nasledujici stranka")), Qt::LeftButton);
    QCOMPARE(w.model().current_page(), 2);
    QTest::mouseClick(w.Button(QStringLiteral("Prvni stranka")), Qt::LeftButton);
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("STR:    1")));
    // Checked while the window is open, so that the missing files after reject() prove that
    // closing removed them.
    QVERIFY(d.Exists(RamPageFile(Desk::kReport, 2)));
    w.reject();
    QVERIFY(!d.Exists(RamPageFile(Desk::kReport, 1)));
    QVERIFY(!d.Exists(RamPageFile(Desk::kReport, 2)));
    QVERIFY(!d.Exists(RamWorkFile(Desk::kReport)));
    QVERIFY(d.port.messages().empty());
  }

  void pageBoxes_data() { PageBoxRows(); }
  void pageBoxes() {
    Desk d;
    TRam w;
    w.SetInput(d.input);
    w.SetAutoGenerate(true);
    w.show();
    // The pages are already made by show(), which CheckPageBox requires; no button has to be
    // clicked first.
    CheckPageBox(w, d.port);
    w.reject();
  }

  void framesOffDrawNoLines() {
    Desk d;
    TRam w;
    w.SetInput(d.input);
    w.show();
    QCOMPARE(w.str1_edit()->text(), QStringLiteral("0000"));  // nothing made yet
    // Unchecked before the pages are made, because the frames are part of the generated text.
    w.frames_box()->setChecked(false);
    QTest::mouseClick(w.Button(QStringLiteral("Vytvoreni sestavy")), Qt::LeftButton);
    const QString text = w.editor()->toPlainText();
    // Where the framed page has seven spaces and a vertical line between the two values, this one
    // has eight spaces: the line's place is kept, so the columns stay aligned.
    QVERIFY(text.contains(QStringLiteral("M001        Polozka")));
    QVERIFY(!text.contains(QStringLiteral("\u2500")));
    QVERIFY(!text.contains(QStringLiteral("\u2502")));
    w.reject();
    QVERIFY(w.frames_box()->isChecked());  // on again for the next showing
  }

  void editingSavesThePage() {
    Desk d;
    TRam w;
    w.SetInput(d.input);
    w.SetAutoGenerate(true);
    w.show();
    QVERIFY(w.editor()->isReadOnly());
    QTest::mouseClick(w.Button(QStringLiteral("Povolit / Zakazat editaci")), Qt::LeftButton);
    QVERIFY(!w.editor()->isReadOnly());
    w.editor()->moveCursor(QTextCursor::End);
    w.editor()->insertPlainText(QStringLiteral("Kontrola \u010D"));
    // The second click ends the editing and saves the page. Moving to page 2 and back then makes
    // the window load page 1 from what was saved, not from what the editor still held.
    QTest::mouseClick(w.Button(QStringLiteral("Povolit / Zakazat editaci")), Qt::LeftButton);
    QVERIFY(w.editor()->isReadOnly());
    QTest::mouseClick(w.Button(QStringLiteral("Nasledujici stranka")), Qt::LeftButton);
    QTest::mouseClick(w.Button(QStringLiteral("Prvni stranka")), Qt::LeftButton);
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("Kontrola \u010D")));
    // The frame lines must survive the saving together with the added text.
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("\u2502M001")));
    w.reject();
  }

  void proportionalFontIsRefused() {
    Desk d;
    TRam w;
    w.SetInput(d.input);
    w.show();
    QVERIFY(!w.ApplyFont(QFont(QStringLiteral("Arial"), 10)));
    // Compares the whole list, so the refusal must give exactly one message.
    QCOMPARE(d.port.texts(), std::vector<std::string>{kFixedFontOnly});
    // The refused font leaves the model's font as it was; the fixed-pitch one below is taken over
    // and adds no message.
    QCOMPARE(QString::fromStdString(w.model().input().output_font.Name), QStringLiteral("Courier New"));
    QVERIFY(w.ApplyFont(QFont(QStringLiteral("Lucida Console"), 11)));
    QCOMPARE(QString::fromStdString(w.model().input().output_font.Name), QStringLiteral("Lucida Console"));
    w.reject();
  }

  void withoutAReportTheWindowStaysEmpty() {
    Desk d;
    TRam w;
    RamPageInput in = d.input;
    in.report_file = "C:\\A_Run\\Sestavy\\SNic.Ses";
    w.SetInput(in);
    w.SetAutoGenerate(true);
    w.show();
    // The editing button is among them: without a page it must not make the editor writable, as
    // the read-only check below confirms.
    for (const char* hint : {"Vytvoreni sestavy", "Nasledujici stranka", "Povolit / Zakazat editaci"}) {
      QTest::mouseClick(w.Button(QString::fromLatin1(hint)), Qt::LeftButton);
    }
    QVERIFY(w.editor()->toPlainText().isEmpty());
    QVERIFY(w.editor()->isReadOnly());
    QVERIFY(!d.Exists(RamPageFile(in.report_file, 1)));
    QVERIFY(d.port.messages().empty());
    w.reject();
  }

  void printsPagesToPdf() {
    Desk d;
    TRam w;
    w.SetInput(d.input);
    w.SetAutoGenerate(true);
    w.show();
    const std::string pdf = d.map.root() + "/pages.pdf";
    {
      // The writer is destroyed at the end of the block, which completes the file before its size
      // is read.
      QPdfWriter writer(QString::fromStdString(pdf));
      QVERIFY(w.PrintPages(writer, w.model().PrintRange()));
    }
    // A rough check that pages were written; file_size throws if the file does not exist.
    QVERIFY(std::filesystem::file_size(pdf) > 1000);
    QPdfWriter none(QString::fromStdString(d.map.root() + "/none.pdf"));
    // An empty list of pages is refused with false.
    QVERIFY(!w.PrintPages(none, {}));
    w.reject();
  }
};

}  // namespace zorw::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Installed before the tests, since proportionalFontIsRefused and the framed pages depend on how
  // font names are resolved.
  zorw::InstallFontSubstitutions();
  zorw::test::RamWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ram_window_test.moc"
