// The whole command table once the program's wiring ran: for an administrator every command with a
// handler is enabled and runs; for a user without the role each rights command is refused with
// "Pro tuto oblast nemate opravneni !" and each status command does nothing.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSet>
#include <QTest>

#include "access/login.h"
#include "app/command_wiring.h"
#include "demo_fixture.h"
#include "monthwin_tests.h"
#include "shell/commands.h"
#include "shell/zor_window.h"
#include "shell_fixture.h"

namespace zorw::test {

namespace {

// The handlers the program wires today. Windows still to come are listed apart; when one is wired,
// its handler moves from the second list to the first.
const QSet<QString>& WiredHandlers() {
  static const QSet<QString> wired = {
      "DosPrevStavy",      "DosPrevObraty", "DosPrevCis", "Ucto",      "UzavMes", "ArchFile", "ObnovaDat",
      "ObnovaDatPoslDokl", "NObdobi",       "DefInic",    "DefDoklP",  "DefDokl", "DefDoklZ", "DefInvP",
      "DefInvR",           "DefInvZ",       "EditAt",     "EditRt",    "EditRv",  "EditIm",   "ProhlObr",
      "PrehrMedii",        "VystSoub",      "AVyraz",     "ProgClose", "Datum",   "Cas"};
  // The code lists.
  static const QSet<QString> code_lists = {"ACinn", "AKonta", "AMS", "AMJ", "ADP", "AMater", "AUcto"};
  // The stock listings.
  static const QSet<QString> stock_listings = {"DataStavy",     "SesInv",         "SesReg",
                                               "SesSklK",       "TabStavy",       "TabObraty",
                                               "TabObratyOdDo", "TabStavyObraty", "TabAktStavy"};
  // The movement documents.
  static const QSet<QString> documents = {"DataObraty"};
  static const QSet<QString> all = wired + code_lists + stock_listings + documents;
  return all;
}
const QSet<QString>& HandlersBuiltElsewhere() {
  static const QSet<QString> pending = {};
  return pending;
}

}  // namespace

class CommandTableTest : public QObject {
  Q_OBJECT

 private slots:
  // Each handler of the table is in exactly one of the two lists, and every wired one is enabled
  // wherever it appears (menu item and tool button).
  void everyWiredCommandIsEnabled() {
    ShellFixture f;
    CurrentIdentity().status = "Admin";
    CurrentIdentity().rights = "|Admin|";
    TZor zor({"d"});
    WireCommands(zor);
    QSet<QString> seen;
    for (const CommandSpec& spec : CommandTable()) {
      if (spec.handler.empty()) continue;
      const QString handler = QString::fromStdString(spec.handler);
      seen.insert(handler);
      QVERIFY2(WiredHandlers().contains(handler) != HandlersBuiltElsewhere().contains(handler),
               qPrintable(handler));
      if (!WiredHandlers().contains(handler)) continue;
      const auto actions = zor.ActionsOf(spec.handler);
      QVERIFY2(!actions.empty(), qPrintable(handler));
      for (QAction* a : actions) QVERIFY2(a->isEnabled(), qPrintable(handler));
    }
    QCOMPARE(seen, WiredHandlers() + HandlersBuiltElsewhere());
  }

  // Every menu of the main window for an administrator: no item with a wired handler is greyed.
  void menusForAnAdministrator() {
    ShellFixture f;
    CurrentIdentity().status = "Admin";
    CurrentIdentity().rights = "|Admin|";
    TZor zor({"d"});
    WireCommands(zor);
    zor.resize(1000, 700);
    SaveShot(&zor, "TZor");
    for (QMenu* menu : zor.findChildren<QMenu*>()) {
      // The menus of the command table; child widgets (the calendar) have menus of their own.
      if (!menu->objectName().startsWith(QStringLiteral("Menu"))) continue;
      for (QAction* a : menu->actions()) {
        if (a->menu() != nullptr || a->isSeparator()) continue;
        const QString handler = a->objectName();
        if (HandlersBuiltElsewhere().contains(handler)) continue;
        QVERIFY2(a->isEnabled(), qPrintable(menu->title() + " > " + a->text()));
      }
      if (qEnvironmentVariableIsSet("ZORW_SCREENSHOT_DIR")) {
        menu->popup(zor.mapToGlobal(QPoint(10, 30)));
        QCoreApplication::processEvents();
        SaveShot(menu, "Menu-" + menu->objectName().replace('|', '-'));
        menu->hide();
      }
    }
  }

  // The role checks over the whole table, each command's action replaced by a counter.
  void theRoleOfEachCommand_data() {
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << true;
    QTest::newRow("user without the roles") << false;
  }
  void theRoleOfEachCommand() {
    QFETCH(bool, admin);
    ShellFixture f;
    CurrentIdentity().status = admin ? "Admin" : "Prohl";
    CurrentIdentity().rights = admin ? "|Admin|" : "|Prohl|";
    TZor zor({"d"});
    WireCommands(zor);
    for (const CommandSpec& spec : CommandTable()) {
      if (spec.handler.empty()) continue;
      int ran = 0;
      zor.SetCommand(spec.handler, [&ran] { ++ran; });
      f.port.Clear();
      const bool runs = zor.RunCommand(spec.handler);
      const bool gated = spec.gate == Gate::Rights || spec.gate == Gate::Status;
      const bool expected = admin || !gated;
      QVERIFY2(runs == expected, spec.handler.c_str());
      QVERIFY2(ran == (expected ? 1 : 0), spec.handler.c_str());
      const bool warned = f.port.Saw("Pro tuto oblast nemate opravneni !");
      QVERIFY2(warned == (!admin && spec.gate == Gate::Rights), spec.handler.c_str());
      if (!admin && spec.gate == Gate::Status) QVERIFY2(f.port.messages().empty(), spec.handler.c_str());
    }
  }
};

QObject* NewCommandTableTest() {
  return new CommandTableTest;
}

}  // namespace zorw::test

#include "command_table_test.moc"
