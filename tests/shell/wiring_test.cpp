// The program's assembly: the commands that the window libraries register reach the main window's
// menu, every handler of the command table has its action, and each opens its window.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "access/command_table.h"
#include "access/login.h"
#include "app/command_wiring.h"
#include "dialogs/vyst_dialog.h"
#include "dialogs/window_commands.h"
#include "qtbase/qt_text.h"
#include "screens/avyraz_dialog.h"
#include "shell/zor_window.h"
#include "shell_fixture.h"
#include "shell_tests.h"

namespace zorw::test {

class WiringTest : public QObject {
  Q_OBJECT

 private slots:
  // Every handler of the command table is wired in the program: either the shell's own command or a
  // window library's registration (never both), and no registration names a handler the table lacks.
  // A registration that the linker dropped, or a window library the program does not link, leaves a
  // menu item disabled here.
  void everyCommandOfTheTableIsWired() {
    ShellFixture f;
    std::set<std::string> built_in;
    {
      TZor bare({"d"});
      for (const CommandSpec& spec : CommandTable()) {
        const auto actions = bare.ActionsOf(spec.handler);
        if (!actions.empty() && actions.front()->isEnabled()) built_in.insert(spec.handler);
      }
    }
    std::set<std::string> handlers;
    for (const CommandSpec& spec : CommandTable()) {
      if (!spec.handler.empty()) handlers.insert(spec.handler);
    }
    TZor zor({"d"});
    WireCommands(zor);
    for (const std::string& handler : handlers) {
      const bool registered = WindowCommands().count(handler) != 0;
      QVERIFY2(registered != (built_in.count(handler) != 0), handler.c_str());
      const auto actions = zor.ActionsOf(handler);
      QVERIFY2(!actions.empty(), handler.c_str());
      for (QAction* a : actions) QVERIFY2(a->isEnabled(), handler.c_str());
    }
    for (const auto& [handler, action] : WindowCommands())
      QVERIFY2(handlers.count(handler) != 0, handler.c_str());
  }

  // Each menu item and tool button of a registered command runs that registration, with the main
  // window as its host.
  void theMenuRunsTheRegistration() {
    ShellFixture f;
    std::map<std::string, int> runs;
    // The registrations come back on every way out, also after a failed check.
    struct Originals {
      std::map<std::string, WindowAction> actions;
      ~Originals() {
        for (auto& [handler, action] : actions) ReplaceWindowCommand(handler, std::move(action));
      }
    } originals;
    TZor* expected = nullptr;
    bool right_host = true;
    std::vector<std::string> registered;
    for (const auto& [handler, action] : WindowCommands()) registered.push_back(handler);
    for (const std::string& handler : registered) {
      originals.actions[handler] =
          ReplaceWindowCommand(handler, [&runs, &expected, &right_host, handler](CommandHost& host) {
            ++runs[handler];
            right_host = right_host && host.window() == expected;
          });
    }
    {
      TZor zor({"d"});
      expected = &zor;
      WireCommands(zor);
      // The general administrator passes every role check.
      CurrentIdentity().rights = "|Admin|";
      CurrentIdentity().status = "Admin";
      for (const std::string& handler : registered) {
        const auto actions = zor.ActionsOf(handler);
        for (QAction* a : actions) a->trigger();
        const std::string seen = handler + ": " + std::to_string(runs[handler]) + " runs for " +
                                 std::to_string(actions.size()) + " menu items and tool buttons";
        QVERIFY2(runs[handler] == static_cast<int>(actions.size()) && !actions.empty(), seen.c_str());
      }
    }
    QVERIFY(right_host);
  }

  // Every command the wiring connects is enabled in the menu.
  void wiredCommandsAreEnabled() {
    ShellFixture f;
    TZor zor({"d"});
    WireCommands(zor);
    for (const char* handler : {"VystSoub", "AVyraz"}) {
      const auto actions = zor.ActionsOf(handler);
      QVERIFY2(!actions.empty(), handler);
      for (QAction* a : actions) QVERIFY2(a->isEnabled(), handler);
    }
  }

  // "Vypocet vyrazu" opens the expression dialog, which computes from the keyboard.
  void expressionDialogFromTheMenu() {
    ShellFixture f;
    TZor zor({"d"});
    WireCommands(zor);
    QString result;
    bool seen = false;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* dialog = qobject_cast<TAVyraz*>(w);
      seen = dialog != nullptr;
      if (dialog == nullptr) return;
      QTest::keyClicks(dialog->expression_edit(), QStringLiteral("(2+3)*4"));
      QTest::keyClick(dialog->expression_edit(), Qt::Key_Return);
      result = dialog->result_edit()->text().trimmed();
      dialog->reject();
    });
    QVERIFY(zor.RunCommand("AVyraz"));
    QVERIFY(seen);
    QVERIFY2(result.startsWith(QStringLiteral("20")), qPrintable(result));
  }

  // "Zobrazeni textoveho souboru": the chosen report file opens in the output dialog under its system
  // path; a cancelled choice opens nothing.
  void outputDialogFromTheMenu() {
    ShellFixture f;
    f.WriteHostFile("c/A_Run/Sestavy/Soupis.Ses", "Radek 1\r\n");
    TZor zor({"d"});
    WireCommands(zor);
    QString shown;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* files = qobject_cast<QFileDialog*>(w);
      if (files == nullptr) return;
      OnNextModal(f.scripts(), [&](QWidget* next) {
        if (auto* vyst = qobject_cast<TVyst*>(next)) {
          shown = vyst->file_edit()->text();
          vyst->reject();
        }
      });
      files->selectFile(QString::fromStdString(f.host("c/A_Run/Sestavy/Soupis.Ses")));
      static_cast<QDialog*>(files)->accept();
    });
    QVERIFY(zor.RunCommand("VystSoub"));
    QCOMPARE(shown, QStringLiteral("C:\\A_Run\\Sestavy\\Soupis.Ses"));

    bool vyst_opened = false;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      if (auto* files = qobject_cast<QFileDialog*>(w)) files->reject();
      OnNextModal(f.scripts(), [&](QWidget* next) { vyst_opened = qobject_cast<TVyst*>(next) != nullptr; });
    });
    QVERIFY(zor.RunCommand("VystSoub"));
    QVERIFY(!vyst_opened);
  }
};

QObject* NewWiringTest() {
  return new WiringTest;
}

}  // namespace zorw::test

#include "wiring_test.moc"
