// The login dialog and the rights editor: keys, masks, the administrator keys, and a rights file
// written by the editor that the login reads back.
#include "access/login.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "access/rights_file.h"
#include "platform/file_system.h"
#include "platform/message_port.h"
#include "qtbase/qt_port.h"
#include "shell/login_dialog.h"
#include "shell/rights_editor.h"
#include "shell_fixture.h"
#include "shell_tests.h"

namespace zorw::test {
namespace {

// Logs in through the dialog; the status ("" failed).
std::string Login(ShellFixture& f, const QString& name, const QString& password) {
  THesloG dialog;
  OnNextModal(f.scripts(), [name, password](QWidget* d) { TypeLogin(d, name, password); });
  return dialog.Run();
}

// Types a text into a cell of the editor's grid as the user does: the cell editor opens on the first
// key, Enter commits and moves on.
void TypeCell(THesloP& editor, int row, int column, const QString& text) {
  QTableWidget* grid = editor.grid();
  // The search goes through the viewport because an item view makes its cell editors children of
  // it. A closed editor is hidden first and deleted later, so the visibility check keeps a
  // leftover from an earlier cell from being taken for the open one.
  const auto open_editor = [grid]() -> QLineEdit* {
    for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>()) {
      if (line->isVisible()) return line;
    }
    return nullptr;
  };
  // Enter in the previous cell opened the next one; leave it untouched.
  if (QLineEdit* previous = open_editor()) QTest::keyClick(previous, Qt::Key_Escape);
  grid->setCurrentCell(row, column);
  // Editing needs an item in the cell. For a cell without one, item() gives null, editItem() does
  // nothing and the check below fails.
  grid->editItem(grid->item(row, column));
  QLineEdit* line = open_editor();
  // A failed QVERIFY returns from this helper only. The test is marked as failed, but the calling
  // slot goes on with its next line.
  QVERIFY(line != nullptr);
  // Selecting everything makes the typed text replace the old content, such as the "********" of a
  // password cell, instead of adding to it.
  line->selectAll();
  QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Return);
}

}  // namespace

// Qt Test runs each private slot as one test and feeds it the rows of the slot with the same name
// plus "_data", if there is one. Every test builds its own ShellFixture before any dialog. The
// identity and the ending code are reached through free functions, not through the dialog, so
// tests set or reset them themselves.
class LoginTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogShowsOnlyTheMask() {
    ShellFixture f;
    THesloG dialog;
    dialog.Prepare();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("  Vlozeni pristupoveho hesla "));
    QTest::keyClicks(dialog.name_edit(), "  Admin ");
    QTest::keyClick(dialog.name_edit(), Qt::Key_Return);
    // Enter in the name field trims the text: "  Admin " becomes "Admin", without the spaces on
    // either side.
    QCOMPARE(dialog.name_edit()->text(), QStringLiteral("Admin"));
    QTest::keyClicks(dialog.password_edit(), "adminx");
    // Six typed letters less one leave "admin" and five stars. The login below works only if
    // Backspace also shortened the password kept behind the mask, not just the stars.
    QTest::keyClick(dialog.password_edit(), Qt::Key_Backspace);
    QCOMPARE(dialog.password_edit()->text(), QStringLiteral("*****"));
    QCOMPARE(dialog.Finish(), std::string("Admin"));
    QCOMPARE(CurrentIdentity().rights, std::string("|Admin|"));
    // Finish also empties the password field, so not even the stars remain after a login.
    QCOMPARE(dialog.password_edit()->text(), QString());
  }

  void escapeEndsTheProgram_data() {
    QTest::addColumn<int>("target");  // 0 name field, 1 password field, 2 the dialog itself
    QTest::newRow("name field") << 0;
    QTest::newRow("password field") << 1;
    QTest::newRow("anywhere in the dialog") << 2;
  }
  void escapeEndsTheProgram() {
    QFETCH(int, target);
    ShellFixture f;
    THesloG dialog;
    // The script has to be registered before Run, which opens the modal dialog. The row's number
    // picks the widget that gets Escape, so 2 sends it to the dialog itself.
    OnNextModal(f.scripts(), [&dialog, target](QWidget*) {
      QWidget* widgets[] = {dialog.name_edit(), dialog.password_edit(), &dialog};
      QTest::keyClick(widgets[target], Qt::Key_Escape);
    });
    // Escape has to leave Run as an exception, not as an empty status, which is what a failed
    // login returns. The dialog must be hidden on this path too.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, dialog.Run());
    QVERIFY(!dialog.isVisible());
    QVERIFY(!f.port.Saw("Chybne zadane jmeno nebo heslo !"));  // no login was checked
  }

  // Ctrl+Alt+D in the password field: only an administrator may delete the rights file; the program
  // ends either way.
  void deleteRightsFileKey_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("message");
    QTest::newRow("administrator answers yes")
        << "Admin"
        << "admin" << true << "Skutecne chceme zrusit soustavu vygenerovanych pristupu ?";
    QTest::newRow("clerk is refused") << "Bara"
                                      << "sklad" << false << "Pro tuto akci nemate opravneni !";
  }
  void deleteRightsFileKey() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, deleted);
    QFETCH(QString, message);
    ShellFixture f;
    LoadRights();
    f.AddUser("Bara", "sklad", "Prohl");
    // The Yes is queued for both rows. In the clerk's row it must have no effect: the refusal
    // appears and the file stays, even with a consenting answer waiting.
    f.port.Script({Answer::Yes});
    THesloG dialog;
    dialog.Prepare();
    QTest::keyClicks(dialog.name_edit(), name);
    QTest::keyClick(dialog.name_edit(), Qt::Key_Return);
    QTest::keyClicks(dialog.password_edit(), password);
    QTest::keyClick(dialog.password_edit(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    // No exception is expected here, as the key goes to the field directly and not through Run.
    // That the program is ending shows only in the ending code, which is then zero or more.
    QVERIFY(EndingCode() >= 0);
    QVERIFY(f.port.Saw(message.toStdString()));
    QCOMPARE(f.HostExists("c/A_Run/PristPr/QZor.H"), !deleted);
    // The ending mark would otherwise carry over to later tests, where the next message box would
    // end its caller instead of being shown.
    ResetEnding();
  }

  // Ctrl+Alt+U in the password field lists the "QZor_*.J" files by name without the extension.
  // Enter on a row deletes that file and ends the program.
  void markerListKey() {
    ShellFixture f;
    LoadRights();
    f.WriteHostFile("c/A_Run/PristPr/QZor_Bara.J", "");
    f.WriteHostFile("c/A_Run/PristPr/QZor_Cyril.J", "");
    THesloG dialog;
    dialog.Prepare();
    QTest::keyClicks(dialog.name_edit(), "Admin");
    QTest::keyClick(dialog.name_edit(), Qt::Key_Return);
    QTest::keyClicks(dialog.password_edit(), "admin");
    QTest::keyClick(dialog.password_edit(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    QListWidget* list = dialog.marker_list();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("QZor_Bara"));
    QCOMPARE(list->width(), 100);
    QCOMPARE(list->height(), dialog.height() - 45);
    // Row 1 is QZor_Cyril, since row 0 was checked to be QZor_Bara. Hence only Cyril's file may
    // disappear, which shows that the selected row decides and not the whole list.
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);  // the end is caught by the application, as in the program
    QVERIFY(EndingCode() >= 0);
    QVERIFY(f.HostExists("c/A_Run/PristPr/QZor_Bara.J"));
    QVERIFY(!f.HostExists("c/A_Run/PristPr/QZor_Cyril.J"));
    ResetEnding();
  }

  void editorOpensOnlyForAdmin_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Admin") << "Admin" << true;
    QTest::newRow("Sprav") << "Sprav" << false;
  }
  void editorOpensOnlyForAdmin() {
    QFETCH(QString, status);
    QFETCH(bool, opens);
    ShellFixture f;
    LoadRights();
    // Open decides by the status, so it has to be set first. Title, width and row count are
    // checked for both rows of data, so they must hold even when Open returns false.
    CurrentIdentity().status = status.toStdString();
    THesloP editor;
    QCOMPARE(editor.Open(), opens);
    QCOMPARE(editor.windowTitle(), QStringLiteral("  Zadani pristupovych prav"));
    QCOMPARE(editor.width(), 540);
    QCOMPARE(editor.grid()->rowCount(), 199);
    if (opens) {
      QCOMPARE(editor.grid()->item(0, THesloP::kColName)->text(), QStringLiteral("Admin"));
      QCOMPARE(editor.grid()->item(0, THesloP::kColPassword)->text(), QStringLiteral("********"));
      QCOMPARE(editor.grid()->item(0, THesloP::kColRole)->text(), QStringLiteral("Admin"));
    }
  }

  // A file written by the editor is read by the login: a new user, an untouched stored password that
  // keeps working, Insert moving rows down and Ctrl+Del removing one after the question.
  void editorRoundTrip() {
    ShellFixture f;
    LoadRights();
    // The user is added before the editor opens, so it is loaded into row 1, right below Admin in
    // row 0.
    f.AddUser("Stary", "heslo1", "Prohl");
    CurrentIdentity().status = "Admin";
    THesloP editor;
    QVERIFY(editor.Open());
    editor.show();
    QTableWidget* grid = editor.grid();
    QCOMPARE(grid->item(1, THesloP::kColName)->text(), QStringLiteral("Stary"));

    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(grid->item(1, THesloP::kColName)->text(), QString());
    QCOMPARE(grid->item(2, THesloP::kColName)->text(), QStringLiteral("Stary"));
    TypeCell(editor, 1, THesloP::kColName, "Bara");
    TypeCell(editor, 1, THesloP::kColPassword, "tajne");
    TypeCell(editor, 1, THesloP::kColRole, "Sprav");
    // The five letters of "tajne" show as eight stars, the same as Admin's password, so the mask
    // doesn't reveal the length.
    QCOMPARE(grid->item(1, THesloP::kColPassword)->text(), QStringLiteral("********"));
    // Row 3 is the first free one after Admin, Bara and the shifted Stary. Its later removal
    // leaves it blank again, which is why three records are expected in the file.
    TypeCell(editor, 3, THesloP::kColName, "Smazat");
    TypeCell(editor, 3, THesloP::kColRole, "Stavy");

    // The answer must be queued before the key press, because the question is asked while that key
    // is being handled.
    f.port.Script({Answer::Yes});
    grid->setCurrentCell(3, 0);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(f.port.Saw("Naozaj chceme riadok zrusit ?"));
    QCOMPARE(grid->item(3, THesloP::kColName)->text(), QString());

    // Closing with the button is what writes the rights file; the test makes no separate call to
    // save.
    QTest::mouseClick(editor.close_button(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());

    const auto records = ReadRightsFile(kRightsFile);
    QVERIFY(records.has_value());
    QCOMPARE(records->size(), size_t(3));
    // Neither the password typed into the grid nor the one that was already stored may appear as
    // readable text within a record's hash field.
    for (const RightsRecord& r : *records) {
      QVERIFY(r.password_hash.find("tajne") == std::string::npos);
      QVERIFY(r.password_hash.find("heslo1") == std::string::npos);
    }
    // The file may be readable neither by the group nor by others. The check needs the host path,
    // since QFile knows nothing of the program's own path scheme.
    const auto mode = QFile::permissions(QString::fromStdString(f.host("c/A_Run/PristPr/QZor.H")));
    QVERIFY(!(mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));

    // These logins prove the saved file. Bara's new password works, and Stary's "heslo1" still
    // does although the grid held only its mask. The deleted Smazat gets the empty status.
    QCOMPARE(Login(f, "Bara", "tajne"), std::string("Sprav"));
    QCOMPARE(Login(f, "Stary", "heslo1"), std::string("Prohl"));
    QCOMPARE(Login(f, "Admin", "admin"), std::string("Admin"));
    QCOMPARE(Login(f, "Smazat", ""), std::string());
  }

  // The editor saves down to the first blank name; rows below it are lost.
  void editorStopsAtTheFirstBlankName() {
    ShellFixture f;
    LoadRights();
    CurrentIdentity().status = "Admin";
    THesloP editor;
    QVERIFY(editor.Open());
    editor.show();
    // Row 1 stays blank between Admin in row 0 and this one. Saving stops there, so a single
    // record is written and "Ztraceny" isn't in it.
    TypeCell(editor, 2, THesloP::kColName, "Ztraceny");
    TypeCell(editor, 2, THesloP::kColRole, "Prohl");
    // Ending the dialog from code saves as well, without a click on the close button.
    editor.done(QDialog::Accepted);
    const auto records = ReadRightsFile(kRightsFile);
    QVERIFY(records.has_value());
    QCOMPARE(records->size(), size_t(1));
    QCOMPARE(records->at(0).name, std::string("Admin"));
  }
};

// The object has no parent, so deleting it is up to the caller.
QObject* NewLoginTest() {
  return new LoginTest;
}

}  // namespace zorw::test

#include "login_test.moc"
