// The menu bar and tool bar built from the command table, the role checks before a command, the
// message port's texts, and the font substitutions.
#include <QAction>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <memory>

#include "access/login.h"
#include "dialogs/dialogs.h"
#include "qtbase/qt_port.h"
#include "render/fonts.h"
#include "shell/commands.h"
#include "shell/zor_window.h"
#include "shell_fixture.h"
#include "shell_tests.h"

namespace zorw::test {

// Most tests here build a TZor window on a fresh fixture and drive commands by handler name,
// through ActionsOf, SetCommand and RunCommand. The rest test text conversion, the Qt message port
// and the fonts without a window. The class is defined in a .cpp file, so the generated .moc has
// to be included at the end for Q_OBJECT to link.
class MenuTest : public QObject {
  Q_OBJECT

 private slots:
  void everyCommandIsPresent() {
    ShellFixture f;
    TZor zor({"d"});
    QStringList bar;
    // The ampersand only marks the Alt letter within a Qt caption, so it is removed before
    // comparing with the plain words.
    for (QAction* a : zor.menuBar()->actions()) bar << QString(a->text()).remove(QLatin1Char('&'));
    QCOMPARE(bar, (QStringList{"Dos", "Data", "Prehlady", "Tabulky", "Prevody", "Uzaverka", "Ciselniky",
                               "Servis", "Konec"}));
    int buttons = 0;
    for (const CommandSpec& spec : CommandTable()) {
      // Entries for tool buttons are just counted here. They have no menu item to look for, so the
      // menu lookup below is skipped for them.
      if (spec.button) {
        ++buttons;
        continue;
      }
      QMenu* menu = zor.MenuOf(spec.menu);
      QVERIFY2(menu != nullptr, spec.menu.c_str());
      bool found = false;
      for (QAction* a : menu->actions())
        found = found || QString(a->text()).remove(QLatin1Char('&')) == Qs(spec.caption);
      QVERIFY2(found, spec.caption.c_str());
    }
    QCOMPARE(buttons, 6);
    // The table's six button entries must match six real buttons on the panel. A button added to
    // the table alone, or to the panel alone, breaks one of the two counts.
    QCOMPARE(zor.findChild<QWidget*>("Panel1")->findChildren<QToolButton*>().size(), qsizetype(6));
  }

  // Every menu and item has an Alt letter of its own within its menu; the menus everyone sees take
  // the first letters of their words (Alt+K is "Konec", Alt+D "Data").
  void everyMenuAndItemHasItsOwnAltLetter() {
    ShellFixture f;
    TZor zor({"d"});
    QStringList bar_letters;
    // The check calls itself for submenus, and a lambda held in an auto variable can't name itself
    // in its own body. The std::function is captured by reference, so it is already filled when
    // the recursion starts.
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                            const QString& where) {
      // The set belongs to one call, that is, to one menu. The same letter may therefore come back
      // in another menu or in a submenu, but not twice side by side.
      QSet<QString> letters;
      for (QAction* a : actions) {
        // Separators are actions too but carry no text, so they would fail the test for a letter.
        if (a->isSeparator()) continue;
        const QString letter = QKeySequence::mnemonic(a->text()).toString();
        QVERIFY2(!letter.isEmpty(), qPrintable(where + " > " + a->text()));
        QVERIFY2(!letters.contains(letter), qPrintable(where + " > " + a->text() + " " + letter));
        letters.insert(letter);
        if (QMenu* menu = a->menu()) check(menu->actions(), where + " > " + a->text());
      }
    };
    check(zor.menuBar()->actions(), QStringLiteral("bar"));
    // The exact letters are fixed, not just their being different. "Data" takes D, so "Dos" gets
    // O; "Prehlady" takes P, so "Prevody" gets R. A new menu on the bar has to leave these as they
    // are.
    for (QAction* a : zor.menuBar()->actions()) bar_letters << QKeySequence::mnemonic(a->text()).toString();
    QCOMPARE(bar_letters.join(QLatin1Char(' ')),
             QStringLiteral("Alt+O Alt+D Alt+P Alt+T Alt+R Alt+U Alt+C Alt+S Alt+K"));
  }

  void enabledOnlyWhenWired_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("documents come later") << "DataObraty" << false;
    QTest::newRow("closing comes later") << "UzavMes" << false;
    QTest::newRow("period change comes later") << "NObdobi" << false;
    QTest::newRow("code lists come later") << "AMater" << false;
    QTest::newRow("close") << "ProgClose" << true;
    QTest::newRow("ASCII editor") << "EditAt" << true;
    QTest::newRow("picture viewer") << "ProhlObr" << true;
    QTest::newRow("calendar") << "Datum" << true;
    QTest::newRow("clock") << "Cas" << true;
    QTest::newRow("document texts") << "DefDokl" << true;
  }
  void enabledOnlyWhenWired() {
    QFETCH(QString, handler);
    QFETCH(bool, enabled);
    ShellFixture f;
    TZor zor({"d"});
    const auto actions = zor.ActionsOf(handler.toStdString());
    // One handler can have several actions. Without this check an unknown handler name would give
    // an empty list, and the loops below would pass without testing anything.
    QVERIFY(!actions.empty());
    for (QAction* a : actions) QCOMPARE(a->isEnabled(), enabled);
    // Attaching any function is enough to enable the actions, even an empty one. Those enabled
    // from the start must stay enabled.
    zor.SetCommand(handler.toStdString(), [] {});
    for (QAction* a : actions) QVERIFY(a->isEnabled());
  }

  // Rights are a list of roles between bars, while status is a single role. The start of a row's
  // name tells which of them the command is checked against. A refusal by rights warns the user, a
  // refusal by status is silent, and commands without a check run for everyone.
  void roleChecks_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("warned");
    QTest::newRow("rights: Sprav passes") << "DataStavy"
                                          << "|Sprav|"
                                          << "Sprav" << true << false;
    QTest::newRow("rights: Admin passes all") << "UzavMes"
                                              << "|Admin|"
                                              << "Admin" << true << false;
    QTest::newRow("rights: Prohl is refused") << "DataStavy"
                                              << "|Prohl|"
                                              << "Prohl" << false << true;
    QTest::newRow("rights: HObr may enter documents") << "DataObraty"
                                                      << "|Prohl|HObr|"
                                                      << "HObr" << true << false;
    QTest::newRow("rights: further role counts") << "ObnovaDatPoslDokl"
                                                 << "|Obraty|Stavy|"
                                                 << "Stavy" << true << false;
    QTest::newRow("rights: AdmDef edits definitions") << "DefInvP"
                                                      << "|AdmDef|"
                                                      << "AdmDef" << true << false;
    // AdmDef is let through here but refused for "Ucto" further down, so commands checked by
    // status don't all accept the same roles.
    QTest::newRow("status: AdmDef changes the period") << "NObdobi"
                                                       << "|AdmDef|"
                                                       << "AdmDef" << true << false;
    QTest::newRow("status: Stavy is silently refused") << "NObdobi"
                                                       << "|Stavy|"
                                                       << "Stavy" << false << false;
    QTest::newRow("status: transfer needs Admin or Sprav") << "Ucto"
                                                           << "|AdmDef|"
                                                           << "AdmDef" << false << false;
    QTest::newRow("none: reports for everybody") << "SesInv"
                                                 << "|Stavy|"
                                                 << "Stavy" << true << false;
  }
  void roleChecks() {
    QFETCH(QString, handler);
    QFETCH(QString, rights);
    QFETCH(QString, status);
    QFETCH(bool, runs);
    QFETCH(bool, warned);
    ShellFixture f;
    TZor zor({"d"});
    // The identity changes after the window is built, so the outcome has to come from a check made
    // when the command runs, not from one made while the menus were created.
    CurrentIdentity().rights = rights.toStdString();
    CurrentIdentity().status = status.toStdString();
    int ran = 0;
    // The counter takes the place of the command's real work. It also gives a function to commands
    // that have none yet, such as "NObdobi", so that a refusal can only come from the role check.
    zor.SetCommand(handler.toStdString(), [&ran] { ++ran; });
    QCOMPARE(zor.RunCommand(handler.toStdString()), runs);
    // The return value alone isn't enough: a permitted command must run exactly once and a refused
    // one not at all.
    QCOMPARE(ran, runs ? 1 : 0);
    QCOMPARE(f.port.Saw("Pro tuto oblast nemate opravneni !"), warned);
    // The warning box comes with three beeps, counted by the fixture's clock.
    if (warned) QCOMPARE(f.clock.beeps(), 3);
  }

  // "Inicializacni soubor": the editor opens on ZorInic.TXT (here typed into and saved), the file is
  // read again and the organisation labels follow it; the period label is left alone.
  void initFileEditRefreshesTheLabels() {
    ShellFixture f;
    TZor zor({"d"});
    zor.FormShow();
    CurrentIdentity().rights = "|AdmDef|";
    CurrentIdentity().status = "AdmDef";
    QString opened;
    // The script works while RunCommand is waiting in the editor, so it must close the editor for
    // the command to go on. If another kind of window comes up, the path stays empty and the
    // comparison below fails.
    OnNextModal(f.scripts(), [&opened](QWidget* window) {
      auto* editor = qobject_cast<TVEText*>(window);
      if (editor == nullptr) return;
      opened = QString::fromStdString(editor->path());
      // A cursor made from a document stands at its start. The new line therefore becomes the
      // first one and the existing text moves down, which is why "Podnik" shows the new name and
      // "Sprava" shows "01 Podnik".
      QTextCursor cursor(editor->editor()->document());
      cursor.insertText(QStringLiteral("07 Novy podnik\n"));
      QVERIFY(editor->Save());
      editor->CloseEditor();
    });
    QVERIFY(zor.RunCommand("DefInic"));
    QCOMPARE(opened, QStringLiteral("d:\\QZorW\\PomSoub\\ZorInic.TXT"));
    QCOMPARE(zor.findChild<QWidget*>("Label1")->property("text").toString(),
             QStringLiteral("Podnik:     07 Novy podnik"));
    QCOMPARE(zor.findChild<QWidget*>("Label2")->property("text").toString(),
             QStringLiteral("Sprava:     01 Podnik"));
    QCOMPARE(zor.findChild<QWidget*>("Label5")->property("text").toString(),
             QStringLiteral("Ucetni obdobi: 17 05"));
  }

  // The picture viewer is started from the program directory without a parameter and waited for.
  void pictureViewerRunsFromTheProgramDirectory() {
    ShellFixture f;
    const std::string marker = f.host("viewer-ran");
    // A small shell script is put where the viewer is expected. It writes its arguments between
    // brackets, so "[]" in the marker file means that it was started with none.
    f.WriteHostFile("d/QZorW/Programy/Optik.Exe", "#!/bin/sh\necho \"[$*]\" > '" + marker + "'\n");
    // A freshly written file isn't executable, so the owner's execute bit has to be set before the
    // command can start it.
    QFile::setPermissions(QString::fromStdString(f.host("d/QZorW/Programy/Optik.Exe")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TZor zor({"d"});
    QVERIFY(zor.RunCommand("ProhlObr"));
    QFile ran(QString::fromStdString(marker));
    // The marker is read as soon as RunCommand returns, without any waiting. This works only if
    // the command itself waits for the program to finish.
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll().trimmed(), QByteArray("[]"));
    QVERIFY(f.port.messages().empty());
  }

  void missingOutsideProgramStartsNothing() {
    ShellFixture f;
    TZor zor({"d"});
    // The command counts as run although its program is missing. The return value tells only that
    // the role check let it through; the failure is reported by the message box.
    QVERIFY(zor.RunCommand("EditRt"));
    QVERIFY(f.port.Saw("Lyrad.Exe\"\r\r     - nebyl nalezen !"));
  }

  void screenTexts() {
    // A lone "\r" becomes one line break and the pair "\r\n" also just one. So "\r\r" gives an
    // empty line, while "\r\n" before " - nebyl" doesn't.
    QCOMPARE(ScreenText("Soubor:\r\r\"C:\\A\"\r\n - nebyl"),
             QStringLiteral("Soubor:\n\n\"C:\\A\"\n - nebyl"));
    QCOMPARE(Qs("\x8a\xe1\x9e"), QString::fromUtf8("\xc5\xa0\xc3\xa1\xc5\xbe"));  // Šáž
    // The way back gives one byte for each character: the euro sign has a code in the code page,
    // 0x80, but the Chinese character has none and becomes "?".
    QCOMPARE(Cp(QString::fromUtf8("\xc5\xa0\xc3\xa1\xe2\x82\xac\xe4\xb8\xad")), std::string("\x8a\xe1\x80?"));
  }

  // The program's port: task-modal boxes with the text converted and "\r" as a line break, Czech
  // buttons, and the end of the program marked for the event loops.
  void qtPortBoxes() {
    ShellFixture f;
    // This is the real Qt port, separate from the recording f.port, so actual message boxes open
    // and have to be answered by a script.
    QtMessagePort port;
    QString text, title, no_text;
    Qt::WindowModality modality = Qt::NonModal;
    // The box exists only while AskYesNo is running. Its texts are therefore copied out here and
    // compared after the call, where a failed check also ends the test itself and not just this
    // lambda.
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box != nullptr);
      text = box->text();
      title = box->windowTitle();
      modality = box->windowModality();
      no_text = box->button(QMessageBox::No)->text();
      box->button(QMessageBox::No)->click();
    });
    QVERIFY(!port.AskYesNo("Ukoncit\rprogram ?\r\r\x8a", "ZorW"));
    QCOMPARE(text, QString::fromUtf8("Ukoncit\nprogram ?\n\n\xc5\xa0"));
    QCOMPARE(title, QStringLiteral("ZorW"));
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(no_text, QStringLiteral("&Ne"));

    // EndProgram does two things: it stores the code, here 3, and throws. The stored code outlasts
    // the caught exception, and that is what makes the next ShowBox throw as well.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, port.EndProgram(3));
    QCOMPARE(EndingCode(), 3);
    // Once the program ends, no further box is shown: the next one ends the caller too.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, port.ShowBox("x", "", BoxIcon::Information));
    // Without the reset, every later box shown through this port in the same process would throw
    // instead of opening.
    ResetEnding();
  }

  void fontsAreSubstituted_data() {
    QTest::addColumn<QString>("face");
    // The rows come from the substitution table itself, so a face added there is tested without a
    // change here.
    for (const auto& [face, substitutes] : FontSubstitutions())
      QTest::newRow(face.toUtf8().constData()) << face;
  }
  void fontsAreSubstituted() {
    QFETCH(QString, face);
    // The substitutions have to be installed before the fonts are asked for, as QFont looks them
    // up in its own global table.
    InstallFontSubstitutions();
    const QStringList substitutes = QFont::substitutes(face);
    QVERIFY(!substitutes.isEmpty());
    // The named face resolves to one of its installed substitutes.
    const QString resolved = QFontInfo(QFont(face)).family();
    const bool installed = substitutes.contains(resolved, Qt::CaseInsensitive);
    QVERIFY2(installed, qPrintable(face + " -> " + resolved));
  }
};

QObject* NewMenuTest() {
  return new MenuTest;
}

}  // namespace zorw::test

#include "menu_test.moc"
