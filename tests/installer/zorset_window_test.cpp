// The installer window: what it shows at start, how the drive boxes and the directory list move,
// the organisation edits of a target disk, and an installation run from the keyboard.
#include "installer/zorset_window.h"

#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/message_port.h"
#include "platform/scripted_port.h"
#include "qtbase/qt_text.h"

namespace zorw::test {

// A drive map with C:, D: and E:, the distribution on E:\Instalace\QZorW, the user's folders in the
// temporary directory, and the distribution named by ZORW_DIST.
class InstallerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test slot and cleanup after it, so a slot starts with its own
  // drive map, folders and window.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    base_ = dir_->path().toStdString();
    map_ = base_ + "/drives";
    for (const char* d : {"/c", "/d", "/e"}) std::filesystem::create_directories(map_ + d);
    SetDriveMapDir(map_);
    SetPort(&port_);
    SetClock(&clock_);
    Put("e/Instalace/QZorW/Programy/ZorW.Exe", "#!/bin/sh\n");
    Put("e/Instalace/QZorW/PomSoub/ZorInic.TXT", "01 Distribuce\r\n");
    Put("e/Instalace/QZorW/Cisel/MJ.Cds", "units");
    std::filesystem::create_directories(map_ + "/e/Jine");
    // ZORW_DIST names the parent of QZorW, not the tree itself; the window then shows it as
    // E:\Instalace, translated back from the host path.
    setenv("ZORW_DIST", (map_ + "/e/Instalace").c_str(), 1);
    setenv("XDG_DATA_HOME", (base_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
    // HOME is copied into a string before setenv, since a later setenv may invalidate the pointer
    // from getenv.
    if (const char* home = std::getenv("HOME")) home_ = home;
    setenv("HOME", (base_ + "/home").c_str(), 1);
    // The window comes last: its first contents depend on the drive map, the files and the
    // environment set above.
    window_ = std::make_unique<TZorSet>(base_ + "/bin/ZorWSet");
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  // The window goes first, while the port and clock it may use are still set; the globals are then
  // detached, and the temporary tree is deleted at the end.
  void cleanup() {
    window_.reset();
    unsetenv("ZORW_DIST");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home_.c_str(), 1);
    SetPort(nullptr);
    SetClock(nullptr);
    SetDriveMapDir(base_ + "/gone");
    // port_ is one object for the whole run, so messages left in it would spoil the next slot's
    // check that none came.
    port_.Clear();
    dir_.reset();
  }

  void startsAtItsDistributionAndTargetC() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Instalace programu ZorW"));
    QCOMPARE(window_->size(), QSize(351, 504));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(window_->directoryEdit()->text(), QStringLiteral("E:\\Instalace"));
    QCOMPARE(window_->sourceDrive()->currentText(), QStringLiteral("e:"));
    // The source box begins with the host root "/", ahead of the drive letters; the target box
    // below holds just the three drives.
    QCOMPARE(window_->sourceDrive()->itemText(0), QStringLiteral("/"));
    QCOMPARE(window_->targetDrive()->currentText(), QStringLiteral("c:"));
    QCOMPARE(window_->targetDrive()->count(), 3);
    // C: has no ZorInic.TXT, so the built-in defaults appear, not the "01 Distribuce" of the
    // distribution's own file.
    QCOMPARE(window_->companyEdit()->text(), QStringLiteral("01 Rurozudo dudorovur"));
    QCOMPARE(window_->administrationEdit()->text(), QStringLiteral("11 Sprava"));
    QCOMPARE(window_->centreEdit()->text(), QStringLiteral("01 Stredisko"));
    QCOMPARE(window_->dataDirEdit()->text(), QStringLiteral("C:\\Zor"));
    QVERIFY(window_->shortcutBox()->isChecked());
    QCOMPARE(window_->gauge()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), window_->targetDrive());
    // The list shows the way down to the current directory, then its subdirectories.
    QListWidget* list = window_->directoryList();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("e:\\"));
    QCOMPARE(list->currentItem()->text().trimmed(), QStringLiteral("Instalace"));
    // The indent follows the depth: QZorW, two levels below the root, has four leading spaces.
    QCOMPARE(list->item(2)->text(), QStringLiteral("    QZorW"));
  }

  void targetDriveRereadsItsOrganisation() {
    // Written after the window is up, so the texts can appear only if the change of drive reads
    // the file. The space in "Data Stara" is dropped from the directory shown.
    Put("d/QZorW/PomSoub/ZorInic.TXT", "05 Zavod\r\n15 Sprava\r\n05 Stredisko\r\nD:\\Data Stara\r\n");
    QTest::keyClick(window_->targetDrive(), Qt::Key_Down);
    QCOMPARE(window_->targetDrive()->currentText(), QStringLiteral("d:"));
    QCOMPARE(window_->companyEdit()->text(), QStringLiteral("05 Zavod"));
    QCOMPARE(window_->centreEdit()->text(), QStringLiteral("05 Stredisko"));
    QCOMPARE(window_->dataDirEdit()->text(), QStringLiteral("D:\\DataStara"));
    // Back on C:, which has no file, the defaults return: texts read from one disk are not carried
    // to another.
    QTest::keyClick(window_->targetDrive(), Qt::Key_Up);
    QCOMPARE(window_->companyEdit()->text(), QStringLiteral("01 Rurozudo dudorovur"));
  }

  void directoryListAndDriveBoxMoveTheSource() {
    QListWidget* list = window_->directoryList();
    // Up to the root of E:, then down into Jine.
    list->setFocus();
    // Row 0 is the root line, so Return on it climbs from Instalace to the top of E:.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(window_->directoryEdit()->text(), QStringLiteral("e:\\"));
    // Three rows again, but now the root and its two subdirectories, Instalace and Jine; that puts
    // Jine in row 2.
    QCOMPARE(list->count(), 3);
    list->setCurrentRow(2);
    QCOMPARE(list->currentItem()->text().trimmed(), QStringLiteral("Jine"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(window_->directoryEdit()->text(), QStringLiteral("e:\\Jine"));
    // Another drive starts at its root.
    window_->sourceDrive()->setFocus();
    QTest::keyClick(window_->sourceDrive(), Qt::Key_Up);
    QCOMPARE(window_->sourceDrive()->currentText(), QStringLiteral("d:"));
    QCOMPARE(window_->directoryEdit()->text(), QStringLiteral("d:\\"));
  }

  void installRunsFromTheKeyboardWithEditedTexts() {
    // The drive is chosen before any text is edited, because a change of drive rereads the four
    // texts and would overwrite "07 Dilna".
    QTest::keyClick(window_->targetDrive(), Qt::Key_Down);
    window_->centreEdit()->setFocus();
    // With the old text selected, the typed characters replace it instead of joining it.
    window_->centreEdit()->selectAll();
    QTest::keyClicks(window_->centreEdit(), QStringLiteral("07 Dilna"));
    window_->shortcutBox()->setFocus();
    QTest::keyClick(window_->shortcutBox(), Qt::Key_Space);
    QVERIFY(!window_->shortcutBox()->isChecked());
    window_->installButton()->setFocus();
    QTest::keyClick(window_->installButton(), Qt::Key_Space);
    // The result is checked right after the key press, so the installation must finish inside the
    // click handler. On failure the first message's text is printed.
    QVERIFY2(port_.messages().empty(), port_.texts().empty() ? "" : port_.texts()[0].c_str());
    // Three defaults and the edited centre. The data directory stays C:\Zor although the target is
    // D:, as it is a text of its own and does not follow the drive.
    QCOMPARE(Get("d/QZorW/PomSoub/ZorInic.TXT"),
             std::string("01 Rurozudo dudorovur\r\n11 Sprava\r\n07 Dilna\r\nC:\\Zor\r\n"));
    QCOMPARE(Get("d/QZorW/Cisel/MJ.Cds"), std::string("units"));
    QVERIFY(std::filesystem::exists(base_ + "/data/applications/ZorW_D.desktop"));
    QVERIFY(!std::filesystem::exists(base_ + "/home/Desktop/ZorW_D.desktop"));
    // The gauge is back at 0 after a finished run, not left at 100.
    QCOMPARE(window_->gauge()->value(), 0);
    QCOMPARE(window_->directoryEdit()->text(), QStringLiteral("E:\\Instalace"));
  }

  void refusalIsShownAndTheWindowStays() {
    // The source tree E:\Instalace\QZorW is also reachable as drive F: \QZorW.
    std::filesystem::create_directory_symlink(map_ + "/e/Instalace", map_ + "/f");
    // A second window is built after F: appears in the map, so that its target box can offer the
    // new letter.
    window_->close();
    window_ = std::make_unique<TZorSet>(base_ + "/bin/ZorWSet");
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // F:\QZorW and E:\Instalace\QZorW are one directory, so installing would copy the tree onto
    // itself.
    window_->targetDrive()->setCurrentIndex(window_->targetDrive()->findText(QStringLiteral("f:")));
    QTest::mouseClick(window_->installButton(), Qt::LeftButton);
    QCOMPARE(port_.messages().size(), size_t{1});
    QCOMPARE(port_.messages()[0].caption, std::string("Chybne zadane adresare/disky !"));
    QVERIFY(window_->isVisible());
    // The source file still has its content: the refusal came before a copy could overwrite it.
    QCOMPARE(Get("e/Instalace/QZorW/Cisel/MJ.Cds"), std::string("units"));
  }

 private:
  // The path is relative to the drive map and starts with the drive's directory, as in
  // "d/QZorW/...". Binary mode keeps "\r\n" as written.
  void Put(const std::string& relative, const std::string& content) {
    const std::string path = map_ + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // A file that cannot be opened reads as "", so a missing result fails the comparison.
  std::string Get(const std::string& relative) {
    std::ifstream in(map_ + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TZorSet> window_;
  // base_ is the temporary directory, map_ its "drives" subdirectory with one directory per
  // letter, and home_ the HOME value that cleanup puts back.
  std::string base_, map_, home_;
  ScriptedPort port_;
  FixedClock clock_{LocalDateTime{2017, 5, 15, 9, 30, 0}};
};

}  // namespace zorw::test

// A QApplication must exist before the first widget is made, and init makes one for each slot.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorw::test::InstallerWindowTest test;
  // qExec returns the number of failed tests, so the exit code is 0 when they pass.
  return QTest::qExec(&test, argc, argv);
}

#include "zorset_window_test.moc"
