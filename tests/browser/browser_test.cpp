// The table browser on a demo data disk: the hand-over file, a list file and the three words; the
// title, headings, finds, sorting by a column (the file unchanged), copying rows and printing; a
// damaged table refused with a message and a non-zero exit; the launcher of the program folder.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/browser_args.h"
#include "browser/browser_window.h"
#include "common/copies.h"
#include "common/data_disk.h"
#include "config/kvadra.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/process.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"
#include "qt_test_main.h"
#include "render/fonts.h"
#include "screens/table_grid_model.h"
#include "stock/demo_disk.h"

namespace zorw::test {

namespace {

// Runs the table browser as a user would start it, from command words to the exit code, with
// windows driven by simulated clicks and keys. Each test builds its own DemoDisk, places the files
// it needs under system paths, and parses the words into a BrowserRequest. The request then opens
// a TKvadra window, or RunKvadra does the whole run and returns its exit code. Messages go to the
// scripted port instead of a dialog, so a test can ask which text was shown.
const char* const kMovements = "D:\\QZorW\\Data\\170401ZorO.Cds";
const char* const kMovementDef = "D:\\QZorW\\DefSoub\\ZorO.Def";

// Takes a host path, so callers translate system paths with HostPath first. Binary mode keeps line
// ends and table bytes exact for comparison; a file that cannot be opened gives an empty string.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A workstation with the demo data disk D: and KvadraDiskP.Def naming it.
struct DemoDisk {
  // QVERIFY only returns from the function it stands in, so a failure here could not stop the
  // test. The result is kept in made, which the tests check first.
  DemoDisk() {
    SetClock(&clock);
    map.AddDrive('c');
    map.AddDrive('d');
    for (const char* dir : {"/c/A_Run/Work", "/c/A_Run/PomSoub", "/c/A_Run/Sestavy"})
      std::filesystem::create_directories(map.map() + dir);
    DemoOptions options;
    options.root = "D:";
    SetDataRoot("D:");
    options.dist_dir = DefaultDistDir();
    std::string error;
    made = MakeDemoDisk(options, &error);
    // The error text is passed as an argument, so a percent sign in it is not read as a format.
    if (!made) qWarning("%s", error.c_str());
    WriteKvadraDiskFile("D:");
  }
  // Runs before the members are destroyed, so the global clock pointer never refers to a dead
  // object.
  ~DemoDisk() { SetClock(nullptr); }
  void Put(const std::string& system_path, const std::string& content) const {
    zorw::testing::TempDriveMap::Put(*HostPath(system_path), content);
  }

  zorw::testing::TempDriveMap map;
  ScriptedPort port;
  // Declared after port and therefore destroyed before it, so the port is still alive when the
  // guard ends.
  ScopedPort guard{port};
  FixedClock clock{LocalDateTime{2017, 5, 15, 9, 30, 0}};
  bool made = false;
};

}  // namespace

// Qt Test runs the private slots as separate tests. Q_OBJECT in a .cpp file needs the .moc include
// at the end of this file.
class BrowserTest : public QObject {
  Q_OBJECT

 private slots:
  void handOverFile() {
    DemoDisk d;
    QVERIFY(d.made);
    // The window gets a working copy on C:, so the demo table on D: is not the one being sorted
    // and printed.
    QCOMPARE(CopyOneFile(kMovements, "C:\\A_Run\\Work\\Kvadra_Data.Cds", true), kCopyOk);
    d.Put("C:\\A_Run\\Work\\Kvadra.Kvd",
          "C:\\A_Run\\Work\\Kvadra_Data.Cds\r\n\\QZorW\\DefSoub\\ZorO.Def\r\nZorW\r\nPrehled "
          "stavu\r\nZobrazeni\r\n");
    BrowserRequest request;
    std::string error;
    QVERIFY(ParseBrowserArgs({*HostPath("C:\\A_Run\\Work\\Kvadra.Kvd")}, &request, &error));
    QCOMPARE(request.form, BrowserRequest::Form::HandOver);
    QCOMPARE(request.tables[0].def, std::string(kMovementDef));
    TKvadra window(request);
    QVERIFY(window.OpenEntry(0));
    window.show();
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Prehled stavu")));
    QVERIFY(window.model()->rowCount() > 100);
    QVERIFY(window.status_label()->text().contains(QStringLiteral("D:")));
    // Sorting by a clicked column: the view only.
    const std::string before = ReadHost(*HostPath("C:\\A_Run\\Work\\Kvadra_Data.Cds"));
    // Field numbers start at 1 and model columns at 0. An unknown name giving 0 would become -1,
    // which the next check catches.
    const int column = window.table().FieldNo("NazMat") - 1;
    QVERIFY(column >= 0);
    // Mouse events of a header are handled by its viewport; the point lies five pixels inside the
    // column's section.
    QTest::mouseClick(window.grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(window.grid()->horizontalHeader()->sectionViewportPosition(column) + 5, 5));
    QVERIFY(window.model()->sorted());
    const QString first = window.model()->index(0, column).data().toString();
    const QString last = window.model()->index(window.model()->rowCount() - 1, column).data().toString();
    QVERIFY(first.toUpper() <= last.toUpper());
    QCOMPARE(ReadHost(*HostPath("C:\\A_Run\\Work\\Kvadra_Data.Cds")), before);
    // Find a key in the current column, then a text; both after the current row.
    window.grid()->setCurrentIndex(window.model()->index(0, column));
    // Taking the text from row 5 guarantees a match below row 0. An earlier row may share the same
    // four letters, so the check asks for a row above 0, not exactly 5.
    const QString wanted = window.model()->index(5, column).data().toString().left(4);
    window.search_edit()->setText(wanted);
    QTest::keyClick(window.search_edit(), Qt::Key_Return);
    QVERIFY(window.grid()->currentIndex().row() > 0);
    QVERIFY(window.grid()->currentIndex().data().toString().startsWith(wanted));
    window.search_edit()->setText(QStringLiteral("neni-nikde"));
    // Space presses the button without depending on its place in the window. Its caption, with the
    // two leading spaces, is the lookup key.
    QTest::keyClick(window.button(QStringLiteral("  Najit ret.")), Qt::Key_Space);
    QVERIFY(d.port.Saw("-Udaj nebyl nalezen !"));
    // Copy the selected rows.
    window.grid()->selectRow(2);
    QTest::keyClick(window.button(QStringLiteral("  Kopirovat")), Qt::Key_Space);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4);  // titles, empty line, one row, end
    // Print through the text report.
    std::string shown;
    // Must be set before the print key: the hook records the path of the finished report so that
    // it can be compared.
    window.show_output = [&](const std::string& file) { shown = file; };
    QTest::keyClick(window.button(QStringLiteral("  Tisk")), Qt::Key_Space);
    QCOMPARE(shown, std::string("C:\\A_Run\\Sestavy\\SKvadra.Ses"));
  }

  void listFile() {
    DemoDisk d;
    QVERIFY(d.made);
    // Covers both line forms: table, def and title parted by spaces, where the title comes last
    // and may hold spaces itself, and title, table and def parted by bars.
    d.Put("D:\\QZorW\\KvdSoub\\Seznam.Kvd",
          "\\QZorW\\Cisel\\MJ.Cds \\QZorW\\DefSoub\\MJ.Def Merne jednotky\r\n"
          "Materialy|\\QZorW\\Cisel\\Mater.Cds|\\QZorW\\DefSoub\\Mater.Def\r\n");
    // Must run before parsing, which reads the rebased list from C:\A_Run\Work\ZorWork.Kvd and not
    // the file written above.
    RebaseKvdFile("D:\\QZorW\\KvdSoub\\Seznam.Kvd");
    BrowserRequest request;
    std::string error;
    QVERIFY2(ParseBrowserArgs({"C:\\A_Run\\Work\\ZorWork.Kvd"}, &request, &error), error.c_str());
    QCOMPARE(request.form, BrowserRequest::Form::List);
    QCOMPARE(request.tables.size(), size_t(2));
    QCOMPARE(request.tables[1].table, std::string("D:\\QZorW\\Cisel\\Mater.Cds"));
    TKvadra window(request);
    QVERIFY(window.OpenEntry(0));
    window.show();
    QVERIFY(window.table_box()->isVisible());
    QCOMPARE(window.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("MJ"));
    window.table_box()->setFocus();
    QTest::keyClick(window.table_box(), Qt::Key_Down);
    // The table may change only after events are processed, so the comparison is repeated until it
    // holds or times out.
    QTRY_COMPARE(window.table().FileName(), std::string("D:\\QZorW\\Cisel\\Mater.Cds"));
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Materialy")));
  }

  void threeWords() {
    DemoDisk d;
    QVERIFY(d.made);
    BrowserRequest request;
    std::string error;
    QVERIFY(ParseBrowserArgs({kMovements, kMovementDef, "Zobrazeni"}, &request, &error));
    QCOMPARE(request.form, BrowserRequest::Form::Words);
    TKvadra window(request);
    QVERIFY(window.OpenEntry(0));
    QVERIFY(window.model()->rowCount() > 100);
    // A path with a space arrives as more words: the known limit is named.
    QVERIFY(!ParseBrowserArgs({"D:\\Moje", "tabulky\\T.Cds", kMovementDef, "Zobrazeni"}, &request, &error));
    QVERIFY(error.find("mezeru") != std::string::npos);
    // Exit code 2 stands for words that make no request; a table that cannot be shown gives 1, as
    // the next test checks.
    QCOMPARE(RunKvadra({"jen-jedno-slovo"}), 2);
  }

  void damagedTableIsRefused() {
    DemoDisk d;
    QVERIFY(d.made);
    const std::string garbage = "toto neni tabulka";
    d.Put("D:\\QZorW\\Data\\Poskozena.Cds", garbage);
    QCOMPARE(RunKvadra({"D:\\QZorW\\Data\\Poskozena.Cds", kMovementDef, "Zobrazeni"}), 1);
    QVERIFY(!d.port.messages().empty());
    // Refusing a table must leave its bytes alone.
    QCOMPARE(ReadHost(*HostPath("D:\\QZorW\\Data\\Poskozena.Cds")), garbage);
    // A table that does not match its Def.
    d.port.Clear();
    // MJ.Cds opens with its own Def in the list test, so here only the pairing is wrong. The port
    // was cleared so that a message of the first run cannot satisfy the check.
    QCOMPARE(RunKvadra({"D:\\QZorW\\Cisel\\MJ.Cds", kMovementDef, "Zobrazeni"}), 1);
    QVERIFY(d.port.Saw("tabulku nelze zobrazit !"));
  }

  void launcherOfTheProgramFolderStarts() {
    DemoDisk d;
    QVERIFY(d.made);
    const std::string launcher = *HostPath("D:\\QZorW\\Programy\\Kvadra.Exe");
    QVERIFY(std::filesystem::exists(launcher));
    // Copied onto the disk without its execute bit, it still starts (through the shell).
    const std::string fake_bin = d.map.root() + "/bin";
    std::filesystem::create_directories(fake_bin);
    zorw::testing::TempDriveMap::Put(fake_bin + "/zorw-kvadra", "#!/bin/sh\nexit 7\n");
    std::filesystem::permissions(fake_bin + "/zorw-kvadra", std::filesystem::perms::owner_all);
    // Set before the start because the child process inherits the environment at that moment.
    qputenv("ZORW_BIN_DIR", QByteArray::fromStdString(fake_bin));
    QCOMPARE(StartProcess("D:\\QZorW\\Programy\\Kvadra.Exe", {"C:\\A_Run\\Work\\Kvadra.Kvd"}, true), 7);
    qunsetenv("ZORW_BIN_DIR");
  }
};

}  // namespace zorw::test

int main(int argc, char** argv) {
  // Widgets need the application object, so it comes before the suite is run.
  QApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites({new zorw::test::BrowserTest}, argc, argv);
}

#include "browser_test.moc"
