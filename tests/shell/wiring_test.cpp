// The program's assembly: the commands of windows built outside the shell reach the main window's
// menu through the one wiring list, and each opens its window.
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "app/command_wiring.h"
#include "qtbase/qt_text.h"
#include "reportwin/vyst_dialog.h"
#include "screens/avyraz_dialog.h"
#include "shell/zor_window.h"
#include "shell_fixture.h"
#include "shell_tests.h"

namespace zorw::test {

class WiringTest : public QObject {
  Q_OBJECT

 private slots:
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
