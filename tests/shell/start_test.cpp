// Program start and close: the parameter forms, the configuration, the login and its role gate, the
// free space, the once-only activation with its daily archive, and the close question.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <memory>

#include "access/login.h"
#include "access/rights_file.h"
#include "common/data_disk.h"
#include "dialogs/dialogs.h"
#include "platform/drives.h"
#include "platform/message_port.h"
#include "qtbase/window_place.h"
#include "shell/zor_window.h"
#include "shell_fixture.h"
#include "shell_tests.h"

namespace zorw::test {
namespace {

// Creates the main window; nullptr when the program ended during creation.
std::unique_ptr<TZor> Create(const QStringList& arguments, int* ended = nullptr) {
  // An end of the program arrives as an exception from the constructor. *ended is written only
  // then, so a caller can preset it to a value that no end produces.
  try {
    return std::make_unique<TZor>(arguments);
  } catch (const ProgramEnded& e) {
    if (ended != nullptr) *ended = e.code();
    return nullptr;
  }
}

// Shows and activates the window with a login typed into the login dialog; true when the program
// ended on the way.
bool StartWithLogin(ShellFixture& f, TZor& zor, const QString& name, const QString& password) {
  try {
    zor.FormShow();
    // Queued before FormActivate, which does not return while the login dialog is open; queued
    // afterwards, the script would come too late to type anything.
    OnNextModal(f.scripts(), [name, password](QWidget* dialog) { TypeLogin(dialog, name, password); });
    zor.FormActivate();
    return false;
  } catch (const ProgramEnded&) {
    return true;
  }
}

// Counts plain files, not subdirectories. A directory that does not exist gives 0, which the
// second-activation test relies on after removing the archive.
int CountFiles(const std::string& host_dir) {
  return int(QDir(QString::fromStdString(host_dir)).entryList(QDir::Files).size());
}

}  // namespace

// Qt Test runs each slot once per row of its _data slot. Every test declares its ShellFixture
// before the window, so the window is destroyed while the port, clock and drives are still in
// place.
class StartTest : public QObject {
  Q_OBJECT

 private slots:
  void parameterForms_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("marker");  // drive D: carries the marker directory
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("message");  // a part of the message shown; empty: no message at all
    QTest::newRow("no parameter") << QStringList{} << true << true << ""
                                  << "Nedostatecny pocet parametru";
    // The root is the letter as typed plus a colon: "d" gives "d:", not "D:".
    QTest::newRow("letter keeps its case") << QStringList{"d"} << true << false << "d:"
                                           << "";
    QTest::newRow("drive and directory") << QStringList{"D:\\Firma"} << true << false << "D:\\Firma"
                                         << "";
    // "Std" takes the drive that carries the marker directory, here D:. Without such a drive the
    // next row ends the program.
    QTest::newRow("std in any case") << QStringList{"Std"} << true << false << "D:"
                                     << "";
    QTest::newRow("std without a marked drive") << QStringList{"STD"} << false << true << ""
                                                << "Disk s daty pro ladeni programu nebyl nalezen !";
    QTest::newRow("directory on the marked drive") << QStringList{"\\Firma"} << true << false << "D:\\Firma"
                                                   << "";
    // Unlike "STD", a bare directory without a marked drive does not end the program: the root
    // stays empty and no message appears.
    QTest::newRow("directory without a marked drive") << QStringList{"\\Firma"} << false << false << ""
                                                      << "";
    QTest::newRow("missing drive") << QStringList{"x"} << true << true << ""
                                   << "nebyl nalezen";
    QTest::newRow("missing directory") << QStringList{"D:\\Jina"} << true << true << ""
                                       << "nebyl nalezen";
  }
  void parameterForms() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, marker);
    QFETCH(bool, ends);
    QFETCH(QString, root);
    QFETCH(QString, message);
    ShellFixture f;
    // Made for every row, so "D:\Jina" is the one directory parameter that fails because its
    // directory is missing.
    QDir().mkpath(QString::fromStdString(f.host("d/Firma")));
    if (marker) QDir().mkpath(QString::fromStdString(f.host("d/#_Dire_Ziravu_Zovi")));
    // Stays -1 unless ProgramEnded was caught, so the check for a positive code also fails if no
    // code was delivered.
    int code = -1;
    auto zor = Create(arguments, &code);
    QCOMPARE(zor == nullptr, ends);
    if (ends) {
      QVERIFY(code > 0);
    } else {
      QCOMPARE(QString::fromStdString(zor->root()), root);
      QCOMPARE(QString::fromStdString(zor->program_dir()), root + "\\QZorW\\Programy");
      QCOMPARE(zor->findChild<QWidget*>("LabelW")->property("text").toString(), QStringLiteral("WIN 32"));
      // Creating the window does not complete the start; that is left to FormActivate.
      QVERIFY(zor->start_pending());
    }
    if (message.isEmpty()) {
      QVERIFY(f.port.messages().empty());
    } else {
      QVERIFY(f.port.Saw(message.toStdString()));
    }
  }

  void dateChecks_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("message");
    QTest::newRow("a valid date starts") << 5 << 15 << "";
    // Two separate checks: day 31 and month 2 pass the format but name no real day, while month 13
    // already fails the format.
    QTest::newRow("31 February fails the calendar check")
        << 2 << 31 << "31.02.2017\r\rChybne uvedene Datum !";
    QTest::newRow("month 13 is a wrong date format") << 13 << 1 << "spatny format Datumu";
  }
  void dateChecks() {
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, message);
    ShellFixture f;
    f.clock.Set(LocalDateTime{2017, month, day, 8, 0, 0});
    int code = -1;
    auto zor = Create({"d"}, &code);
    // A row with a message is a row that ends the program, so the empty text stands for a
    // successful start.
    QCOMPARE(zor == nullptr, !message.isEmpty());
    if (!message.isEmpty()) {
      QVERIFY(f.port.Saw(message.toStdString()));
      QCOMPARE(f.clock.beeps(), 3);  // a warning
    }
  }

  void missingInitFileEndsTheProgram() {
    ShellFixture f;
    QFile::remove(QString::fromStdString(f.host("d/QZorW/PomSoub/ZorInic.TXT")));
    auto zor = Create({"d"});
    // Creation does not need ZorInic.TXT; its absence shows up only in FormShow.
    QVERIFY(zor != nullptr);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, zor->FormShow());
    QVERIFY(f.port.Saw("ZorInic.TXT\"\r\r     - nebyl nalezen !"));
  }

  void showFillsTheLabels() {
    ShellFixture f;
    auto zor = Create({"d"});
    zor->FormShow();
    // The first three lines of the fixture's ZorInic.TXT feed Label1 to Label3 in order, and the
    // period file's "17 05" feeds Label5.
    QCOMPARE(zor->findChild<QWidget*>("Label1")->property("text").toString(),
             QStringLiteral("Podnik:     01 Podnik"));
    QCOMPARE(zor->findChild<QWidget*>("Label2")->property("text").toString(),
             QStringLiteral("Sprava:     02 Sprava"));
    QCOMPARE(zor->findChild<QWidget*>("Label3")->property("text").toString(),
             QStringLiteral("Stredisko:  03 Stredisko"));
    QCOMPARE(zor->findChild<QWidget*>("Label5")->property("text").toString(),
             QStringLiteral("Ucetni obdobi: 17 05"));
    // The fixture writes neither of these, so finding them shows that the start created them.
    QVERIFY(f.HostExists("c/A_Run/PomSoub/KvadraDiskP.Def"));
    QVERIFY(f.HostExists("c/A_Run/Work"));
    QVERIFY(f.port.messages().empty());
    // The period dialog opens 390 pixels right of and 130 below the main window's corner, moved left
    // only as far as the screen's edge asks.
    SharedDialogs().obd->Begin();
    const QPoint wanted = zor->pos() + QPoint(390, 130);
    QWidget* obd = SharedDialogs().obd;
    // With the main window at (0, 0) the wanted corner is (390, 130). On a narrow screen only x
    // may shrink, and then the whole dialog must fit the available area.
    if (obd->pos() != wanted) {
      QCOMPARE(obd->y(), wanted.y());
      QVERIFY(obd->x() < wanted.x());
      QVERIFY(AvailableArea(obd).contains(obd->geometry()));
    }
  }

  void login_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("dosVisible");
    QTest::newRow("initial administrator") << "Admin"
                                           << "admin" << false << "Admin" << true;
    // Bara has two records, HObr and Prohl. The rights join both, while the status becomes
    // "Prohl", which passes the gate.
    QTest::newRow("clerk with documents") << "Bara"
                                          << "sklad" << false << "Prohl" << false;
    QTest::newRow("wrong password") << "Admin"
                                    << "spatne" << true << "" << false;
    QTest::newRow("name compared exactly") << "admin"
                                           << "admin" << true << "" << false;
    // Cyril's password is right, so his status is set, but HObr without a further role still ends
    // the program.
    QTest::newRow("HObr alone stops at the role gate") << "Cyril"
                                                       << "doklady" << true << "HObr" << false;
  }
  void login() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, ends);
    QFETCH(QString, status);
    QFETCH(bool, dosVisible);
    ShellFixture f;
    auto zor = Create({"d"});
    // Must come before AddUser, which would otherwise create a file without the administrator.
    LoadRights();  // a new rights file holds the initial administrator
    f.AddUser("Bara", "sklad", "HObr");
    f.AddUser("Bara", "sklad", "Prohl");
    f.AddUser("Cyril", "doklady", "HObr");
    // Drops what creation recorded, so the checks below judge the messages of the login and the
    // start alone.
    f.port.Clear();
    QCOMPARE(StartWithLogin(f, *zor, name, password), ends);
    QCOMPARE(QString::fromStdString(CurrentIdentity().status), status);
    // The start stays pending when the program ends on the way and is settled once activation has
    // run through.
    QCOMPARE(zor->start_pending(), ends);
    if (!ends) {
      QCOMPARE(zor->MenuOf("Dos")->menuAction()->isVisible(), dosVisible);
      QVERIFY(f.port.Saw("Prihlasen:     " + name.toStdString()));
      QCOMPARE(f.port.messages().back().caption, std::string("Aplikace spustena"));
      // The directory has a capital D although the parameter was "d" and the root keeps the small
      // letter.
      QCOMPARE(CurrentDir(), std::string("D:\\QZorW\\Data"));
      // The archive strip was shown during the start and is gone again.
      QCOMPARE(SharedDialogs().inf_cap->caption_label()->text(),
               QStringLiteral("  ZorW:  Probiha archivace databasi !"));
      QVERIFY(!SharedDialogs().inf_cap->isVisible());
    }
    // An empty status tells a failed login from a stop at the role gate; only the failed login
    // shows this message.
    if (ends && status.isEmpty()) QVERIFY(f.port.Saw("Chybne zadane jmeno nebo heslo !"));
    if (name == "Bara") QCOMPARE(CurrentIdentity().rights, std::string("|HObr|Prohl|"));
    // No message ever shows a typed password.
    for (const std::string& text : f.port.texts())
      QVERIFY(text.find(password.toStdString()) == std::string::npos);
  }

  void freeSpaceBoundary_data() {
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<bool>("ends");
    // The limit of 500 MB is counted as 500,000,000 bytes, and only less than that ends the
    // program: 499,999,999 stops, 500,000,000 starts.
    QTest::newRow("one byte short") << qint64(499'999'999) << true;
    QTest::newRow("exactly enough") << qint64(500'000'000) << false;
  }
  void freeSpaceBoundary() {
    QFETCH(qint64, freeBytes);
    QFETCH(bool, ends);
    ShellFixture f;
    f.free_bytes = freeBytes;
    auto zor = Create({"d"});
    QCOMPARE(StartWithLogin(f, *zor, "Admin", "admin"), ends);
    QCOMPARE(f.port.Saw("Na disku \"D:\" je mene nez 500 MB volneho mista !\r\rProgram bude ukoncen."), ends);
    if (!ends) QCOMPARE(f.port.messages().back().caption, std::string("Aplikace spustena"));
  }

  void secondActivationNeitherLogsInNorArchives() {
    ShellFixture f;
    // Two data files give the archive something to copy; the count of 2 below proves that the
    // first activation archived them.
    f.WriteHostFile("d/QZorW/Data/170401ZorS.Cds", "balances of April");
    f.WriteHostFile("d/QZorW/Data/170501ZorO.Cds", "movements of May");
    auto zor = Create({"d"});
    QVERIFY(!StartWithLogin(f, *zor, "Admin", "admin"));
    const std::string archive = f.host("d/QZorW/Archiv");
    QCOMPARE(CountFiles(archive), 2);
    // With the archive removed, a second archiving would show as a count above 0.
    QDir(QString::fromStdString(archive)).removeRecursively();
    f.port.Clear();

    bool login_shown = false;
    // Hiding the dialog ends its modal loop, so an unexpected login makes the test fail rather
    // than hang.
    OnNextModal(f.scripts(), [&login_shown](QWidget* dialog) {
      login_shown = true;
      dialog->hide();
    });
    zor->FormActivate();
    // Lets the queued check run, since FormActivate should open no loop of its own.
    QCoreApplication::processEvents();
    QVERIFY(!login_shown);
    QVERIFY(f.port.messages().empty());
    QCOMPARE(CountFiles(archive), 0);
  }

  // Ctrl+Alt+H: another user logs in without a restart; the "Dos" menu keeps its visibility.
  void loginAgainReplacesTheUser() {
    ShellFixture f;
    LoadRights();
    f.AddUser("Bara", "sklad", "Sprav");
    auto zor = Create({"d"});
    QVERIFY(!StartWithLogin(f, *zor, "Admin", "admin"));
    QVERIFY(zor->MenuOf("Dos")->menuAction()->isVisible());
    OnNextModal(f.scripts(), [](QWidget* dialog) { TypeLogin(dialog, "Bara", "sklad"); });
    zor->LoginAgain();
    QCOMPARE(CurrentIdentity().user_name, std::string("Bara"));
    // The new rights replace the old ones: nothing of "|Admin|" remains.
    QCOMPARE(CurrentIdentity().rights, std::string("|Sprav|"));
    QVERIFY(zor->MenuOf("Dos")->menuAction()->isVisible());
  }

  void closeQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the work files") << false;
    QTest::newRow("Yes empties Work and Sestavy") << true;
  }
  void closeQuestion() {
    QFETCH(bool, yes);
    ShellFixture f;
    auto zor = Create({"d"});
    zor->FormShow();
    // Written after FormShow, so nothing the start does to these directories can decide the
    // result.
    f.WriteHostFile("c/A_Run/Work/ZorWork.Cds", "work table");
    f.WriteHostFile("c/A_Run/Sestavy/Inv.Ses", "report");
    // The answer is queued beforehand, because FormCloseQuery asks through the port and returns
    // only once it has one.
    f.port.Script({yes ? Answer::Yes : Answer::No});
    QCOMPARE(zor->FormCloseQuery(), yes);
    QCOMPARE(f.port.messages().at(0).text, std::string("Ukoncit program ?"));
    QCOMPARE(f.port.messages().at(0).caption, std::string("ZorW"));
    QCOMPARE(f.HostExists("c/A_Run/Work/ZorWork.Cds"), !yes);
    QCOMPARE(f.HostExists("c/A_Run/Sestavy/Inv.Ses"), !yes);
    // A Yes also removes the definition file that the start created, not just the work files and
    // reports.
    QCOMPARE(f.HostExists("c/A_Run/PomSoub/KvadraDiskP.Def"), !yes);
  }
};

// The class is visible only in this source; Suites() reaches it through this function.
QObject* NewStartTest() {
  return new StartTest;
}

}  // namespace zorw::test

#include "start_test.moc"
