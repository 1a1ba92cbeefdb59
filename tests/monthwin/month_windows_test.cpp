// The month-end and service windows reached through the main window's commands on a demo disk: the
// closing, the period change from the tool button, the transfer to accounting with the table browser,
// archiving and the restore from an archive generation, the restore with the last saved document and
// the conversions of earlier data.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/command_wiring.h"
#include "app/help_window.h"
#include "config/data_names.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "demo_fixture.h"
#include "dialogs/dialogs.h"
#include "dialogs/text_editor.h"
#include "monthwin/closing_window.h"
#include "monthwin/restore_window.h"
#include "monthwin/transfer_window.h"
#include "monthwin_tests.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "qtbase/qt_text.h"
#include "shell/zor_window.h"
#include "stock/dos_demo_data.h"

namespace zorw::test {

namespace {

QString PeriodLabel(const TZor& zor) {
  return zor.findChild<QWidget*>("Label5")->property("text").toString();
}

bool SawCaption(const ScriptedPort& port, const std::string& caption) {
  for (const RecordedMessage& m : port.messages()) {
    if (m.caption == caption) return true;
  }
  return false;
}

// Chooses `host_file` in the next file dialog (or cancels it when empty).
void ChooseInNextFileDialog(QObject* scripts, const std::string& host_file) {
  OnNextModal(scripts, [host_file](QWidget* w) {
    auto* files = qobject_cast<QFileDialog*>(w);
    if (files == nullptr) return;
    if (host_file.empty()) {
      files->reject();
      return;
    }
    files->selectFile(QString::fromStdString(host_file));
    static_cast<QDialog*>(files)->accept();
  });
}

}  // namespace

class MonthWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // "Uzaverka" > "Mesicni": the question, then TZorMesU proposes 1706; an accepted next period is
  // closed into its opening balance and becomes the current one, a refused one changes nothing.
  void closingMovesThePeriod_data() {
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("balance");  // the written opening balance (file-naming period)
    QTest::newRow("next month") << "1706" << true << "170501ZorS.Cds";
    QTest::newRow("blanks removed") << "17 06" << true << "170501ZorS.Cds";
    QTest::newRow("December before") << "1612" << true << "161101ZorS.Cds";
    QTest::newRow("month 13 allowed") << "1713" << true << "171201ZorS.Cds";
    QTest::newRow("month 00") << "1700" << false << "";
    QTest::newRow("month 21") << "1721" << false << "";
    QTest::newRow("three digits") << "170" << false << "";
    QTest::newRow("a letter") << "17a1" << false << "";
  }
  void closingMovesThePeriod() {
    QFETCH(QString, next);
    QFETCH(bool, accepted);
    QFETCH(QString, balance);
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    f.port.SetFallback(Answer::Yes);
    TZor zor({"d"});
    zor.FormShow();
    WireCommands(zor);
    const std::string written = "d/QZorW/Data/" + balance.toStdString();
    if (accepted) QFile::remove(QString::fromStdString(f.host(written)));
    ShowCounter progress(SharedDialogs().vp);
    QString proposed, after;
    bool seen = false;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorMesU*>(w);
      if (window == nullptr) return;
      seen = true;
      proposed = window->current_edit()->text() + "/" + window->next_edit()->text();
      window->next_edit()->selectAll();
      QTest::keyClicks(window->next_edit(), next);
      SaveShot(window, "TZorMesU");
      QTest::mouseClick(window->proved_button(), Qt::LeftButton);
      after = window->next_edit()->text();
      // The window stays open after the closing until "  Konec".
      QVERIFY(window->isVisible());
      QTest::mouseClick(window->close_button(), Qt::LeftButton);
    });
    QVERIFY(zor.RunCommand("UzavMes"));
    QVERIFY(seen);
    QVERIFY(f.port.Saw("Skutecne chceme uzavrit mesic ?"));
    QVERIFY(SawCaption(f.port, "Aktualni obdobi:  17 05"));
    QCOMPARE(proposed, QStringLiteral("1705/1706"));
    QCOMPARE(after, QString(next).remove(' '));
    if (accepted) {
      const QString stored = after.left(2) + " " + after.mid(2);
      QCOMPARE(QString::fromStdString(CurrentPeriod().period), stored);
      QCOMPARE(PeriodLabel(zor), "Ucetni obdobi: " + stored);
      QVERIFY2(f.HostExists(written), written.c_str());
      // The new opening balance's rows carry the closed month.
      QVERIFY(DemoFixture::RowCount("D:\\QZorW\\Data\\" + balance.toStdString()) > 0);
      QCOMPARE(DemoFixture::RowPeriods("D:\\QZorW\\Data\\" + balance.toStdString()), std::string("17 05"));
      QCOMPARE(progress.shown, 1);
      QVERIFY(!f.port.Saw("Chybne zadane obdobi !"));
    } else {
      QCOMPARE(CurrentPeriod().period, std::string("17 05"));
      QCOMPARE(PeriodLabel(zor), QStringLiteral("Ucetni obdobi: 17 05"));
      QVERIFY(f.port.Saw("Chybne zadane obdobi !"));
      QVERIFY(SawCaption(f.port, "Obdobi: " + Cp(after)));
      QCOMPARE(progress.shown, 0);
    }
  }

  // From the keyboard alone: the new period typed, Tab to "  Proved" and Enter closes the month
  // (Enter on a focused button presses it, as Space does).
  void closingFromTheKeyboard() {
    DemoFixture f;
    QVERIFY2(f.ok, f.error.c_str());
    f.port.SetFallback(Answer::Yes);
    TZor zor({"d"});
    zor.FormShow();
    WireCommands(zor);
    QFile::remove(QString::fromStdString(f.host("d/QZorW/Data/170501ZorS.Cds")));
    bool proved_focused = false;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorMesU*>(w);
      if (window == nullptr) return;
      QTest::keyClick(window->next_edit(), Qt::Key_Tab);
      proved_focused = window->focusWidget() == window->proved_button();
      QTest::keyClick(window->proved_button(), Qt::Key_Return);
      QTest::keyClick(window->close_button(), Qt::Key_Enter, Qt::KeypadModifier);
      if (window->isVisible()) window->reject();
    });
    QVERIFY(zor.RunCommand("UzavMes"));
    QVERIFY(proved_focused);
    QCOMPARE(CurrentPeriod().period, std::string("17 06"));
    QVERIFY(f.HostExists("d/QZorW/Data/170501ZorS.Cds"));
  }

  // No to the question opens no window.
  void closingNeedsTheYes() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    bool opened = false;
    OnNextModal(f.scripts(), [&](QWidget* w) { opened = qobject_cast<TZorMesU*>(w) != nullptr; });
    QVERIFY(zor.RunCommand("UzavMes"));
    QTest::qWait(0);
    QVERIFY(!opened);
  }

  // The tool button "Zmena ucetniho obdobi" opens the period dialog; the label follows the new period.
  void periodDialogFromTheToolButton() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    zor.FormShow();
    WireCommands(zor);
    QAction* button = zor.findChild<QAction*>("ButtonNObdobi");
    QVERIFY(button != nullptr);
    QVERIFY(button->isEnabled());
    bool seen = false;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* dialog = qobject_cast<TObd*>(w);
      if (dialog == nullptr) return;
      seen = true;
      SaveShot(dialog, "TObd");
      QTest::mouseClick(dialog->forward_button(), Qt::LeftButton);
      QTest::mouseClick(dialog->forward_button(), Qt::LeftButton);
      dialog->edit()->setFocus();
      QTest::keyClick(dialog->edit(), Qt::Key_Return);
    });
    button->trigger();
    QVERIFY(seen);
    QCOMPARE(CurrentPeriod().period, std::string("17 07"));
    QCOMPARE(PeriodLabel(zor), QStringLiteral("Ucetni obdobi: 17 07"));
  }

  // "Prevody" > "Ucetnictvi": the month proposed, a wrong month refused, the transfer file built and
  // handed to the table browser, the copy onto the transfer file itself refused, a copy elsewhere made.
  void transferBuildsTheTableAndStartsTheBrowser() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    ShowCounter progress(SharedDialogs().vp);
    QString month;
    std::string built;
    int gauge_after = -1;
    bool seen = false;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorUct*>(w);
      if (window == nullptr) return;
      seen = true;
      month = window->month_edit()->text();
      window->month_edit()->setText(QStringLiteral("13"));
      QVERIFY(!window->CheckMonth());
      window->month_edit()->setText(QStringLiteral(" 5"));
      QVERIFY(window->CheckMonth());
      QTest::mouseClick(window->build_button(), Qt::LeftButton);
      built = TransferFileName();
      gauge_after = window->gauge()->value();
      SaveShot(window, "TZorUct");

      // The save dialog proposes the transfer file itself: refused.
      ChooseInNextFileDialog(f.scripts(), f.host("d/QZorW/Prevody/" + NamePart(built)));
      QTest::mouseClick(window->copy_button(), Qt::LeftButton);
      ChooseInNextFileDialog(f.scripts(), f.host("d/QZorW/Prevody/Kopie.Cds"));
      QTest::mouseClick(window->copy_button(), Qt::LeftButton);
      window->reject();
    });
    QVERIFY(zor.RunCommand("Ucto"));
    QVERIFY(seen);
    QCOMPARE(month, QStringLiteral("05"));
    QVERIFY(f.port.Saw("Chybne zadany mesic!"));
    QCOMPARE(QString::fromStdString(built),
             QStringLiteral("d:\\QZorW\\Prevody\\17050111015301ZorWUctPr.Cds"));
    const std::string transfer_host = "d/QZorW/Prevody/" + NamePart(built);
    QVERIFY(f.HostExists(transfer_host));
    QVERIFY(DemoFixture::RowCount(built) > 0);
    QCOMPARE(gauge_after, 0);
    QCOMPARE(progress.shown, 1);
    // The browser gets the rebased list file, which names the transfer table on drive D:.
    const std::string list_host = f.host("c/A_Run/Work/ZorWork.Kvd");
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(f.BrowserRuns()).trimmed(),
                              QString::fromStdString(list_host), kBrowserStartMs);
    // It names the file just built (with its period and unit) and the transfer table's own Def.
    const std::string list = f.HostBytes("c/A_Run/Work/ZorWork.Kvd");
    QCOMPARE(QString::fromStdString(list.substr(0, list.find("\r\n"))), QString::fromStdString(built));
    QVERIFY(list.find("\r\nd:\\QZorW\\DefSoub\\UctPr.Def\r\n") != std::string::npos);
    QVERIFY(f.port.Saw("Vstupni a vystupni soubor se rovnaji !"));
    QCOMPARE(f.HostBytes("d/QZorW/Prevody/Kopie.Cds"), f.HostBytes(transfer_host));
  }

  // "Ulozeni dat" makes a generation under its caption; "Obnova dat po havarii" shows the chosen
  // generation in the browser and, after the question, puts it in place of the movement file; a file
  // that is no table is refused before the browser starts.
  void restoreFromAnArchiveGeneration() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    ShowCounter caption(SharedDialogs().inf_cap);
    QVERIFY(zor.RunCommand("ArchFile"));
    QCOMPARE(caption.shown, 1);
    QVERIFY(!SharedDialogs().inf_cap->isVisible());
    QCOMPARE(SharedDialogs().inf_cap->caption_label()->text(),
             QStringLiteral("  ZorW:  Probiha archivace databasi !"));
    const std::string generation = "d/QZorW/Archiv/170501ZorO_001.Cds";
    QVERIFY2(f.HostExists(generation),
             qPrintable(QDir(QString::fromStdString(f.host("d/QZorW/Archiv"))).entryList().join(' ')));
    const std::string archived = f.HostBytes(generation);
    // Done is said, with the generations made; a second archiving without a change makes none.
    QVERIFY(f.port.Saw("Archivace je dokoncena.\r\rVytvorene generace:"));
    QVERIFY(f.port.Saw("\\QZorW\\Archiv\\170501ZorO_001.Cds"));
    QVERIFY(zor.RunCommand("ArchFile"));
    QVERIFY(f.port.Saw("Data se od posledni archivace nezmenila, nova generace nebyla vytvorena."));
    QVERIFY(!f.HostExists("d/QZorW/Archiv/170501ZorO_002.Cds"));

    const std::string movements = MovementFileName("17 05");
    const int rows = DemoFixture::RowCount(movements);
    f.WriteHostFile("d/QZorW/Data/170501ZorO.Cds", "damaged");
    f.WriteHostFile("d/QZorW/Archiv/170501ZorO_002.Cds", "no table");
    f.port.SetFallback(Answer::Yes);
    bool seen = false;
    QString status;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorObn*>(w);
      if (window == nullptr) return;
      seen = true;
      SaveShot(window, "TZorObn");
      ChooseInNextFileDialog(f.scripts(), f.host("d/QZorW/Archiv/170501ZorO_002.Cds"));
      QTest::mouseClick(window->movements_button(), Qt::LeftButton);
      QCOMPARE(f.HostBytes("d/QZorW/Data/170501ZorO.Cds"), std::string("damaged"));
      QCOMPARE(f.BrowserRuns(), std::string());

      ChooseInNextFileDialog(f.scripts(), "");
      QTest::mouseClick(window->movements_button(), Qt::LeftButton);
      QCOMPARE(f.HostBytes("d/QZorW/Data/170501ZorO.Cds"), std::string("damaged"));

      QCOMPARE(window->status_label()->text(), QString());
      ChooseInNextFileDialog(f.scripts(), f.host(generation));
      QTest::mouseClick(window->movements_button(), Qt::LeftButton);
      status = window->status_label()->text();
      window->reject();
    });
    QVERIFY(zor.RunCommand("ObnovaDat"));
    QVERIFY(seen);
    QCOMPARE(f.HostBytes("d/QZorW/Data/170501ZorO.Cds"), archived);
    QCOMPARE(DemoFixture::RowCount(movements), rows);
    QVERIFY2(status.startsWith(QStringLiteral("Soubor D:\\QZorW\\Data\\170501ZorO.Cds byl obnoven  (09:30:")),
             qPrintable(status));
    QVERIFY(f.port.Saw("Chcete soubor d:\\QZorW\\Data\\170501ZorO.Cds obnovit ?"));
    QVERIFY(SawCaption(f.port, "Vstupny soubor:  D:\\QZorW\\Archiv\\170501ZorO_001.Cds"));
    // The preview was waited for: the generation with its Def, for viewing.
    QCOMPARE(
        QString::fromStdString(f.BrowserRuns()).trimmed(),
        QString::fromStdString(f.host(generation) + " " + f.host("d/QZorW/DefSoub/ZorO.Def") + " Zobrazeni"));
  }

  // "Napoveda" opens the window's help text read-only beside it; a second one is refused while the
  // first is open, closing it lets the next one open, and the help closes with its window. A missing
  // help file is reported and opens nothing.
  void restoreHelpOpensOnce() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    struct Seen {
      bool opened = false, view_only = false, refused_kept_first = false, closed = false, reopened = false;
      std::string path;
      QString text, after_typing;
      size_t messages_after_refusal = 0, messages_after_reopen = 0;
    } seen;
    auto help_of = [](QWidget* window) {
      for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Napoveda")) return button;
      }
      return static_cast<QPushButton*>(nullptr);
    };
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorObn*>(w);
      if (window == nullptr) return;
      QTest::mouseClick(help_of(window), Qt::LeftButton);
      TVEText* first = OpenHelpWindow();
      seen.opened = first != nullptr;
      if (first != nullptr) {
        seen.view_only = first->view_only();
        seen.path = first->path();
        seen.text = first->editor()->toPlainText();
        QTest::keyClicks(first->editor(), QStringLiteral("xyz"));
        QTest::keyClick(first->editor(), Qt::Key_Delete);
        seen.after_typing = first->editor()->toPlainText();
      }
      QTest::mouseClick(help_of(window), Qt::LeftButton);
      seen.refused_kept_first = first != nullptr && OpenHelpWindow() == first;
      seen.messages_after_refusal = f.port.messages().size();
      if (first != nullptr) QTest::keyClick(first->editor(), Qt::Key_Escape);
      seen.closed = OpenHelpWindow() == nullptr;
      QTest::mouseClick(help_of(window), Qt::LeftButton);
      seen.reopened = OpenHelpWindow() != nullptr;
      seen.messages_after_reopen = f.port.messages().size();
      if (OpenHelpWindow() != nullptr) SaveShot(OpenHelpWindow(), "TZorObn-Napoveda");
      window->reject();
    });
    QVERIFY(zor.RunCommand("ObnovaDat"));
    QVERIFY(seen.opened);
    QVERIFY(seen.view_only);
    QCOMPARE(seen.path, std::string("d:\\QZorW\\Dokum\\ZorObn.Rtf"));
    QVERIFY2(seen.text.startsWith(QStringLiteral("Obnova dat po havarii")), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(QStringLiteral("\\QZorW\\Archiv na datovem disku")), qPrintable(seen.text));
    // The text takes no typing.
    QCOMPARE(seen.after_typing, seen.text);
    QVERIFY(seen.refused_kept_first);
    QCOMPARE(seen.messages_after_refusal, size_t{1});
    QCOMPARE(f.port.messages()[0].text, std::string("Uzavrete predeslou napovedu, a akci opakujte."));
    QCOMPARE(f.port.messages()[0].caption, std::string("Napovedu nelze otevrit !"));
    QVERIFY(seen.closed);
    QVERIFY(seen.reopened);
    QCOMPARE(seen.messages_after_reopen, size_t{1});
    QVERIFY(OpenHelpWindow() == nullptr);

    QVERIFY(QFile::remove(QString::fromStdString(f.host("d/QZorW/Dokum/ZorObn.Rtf"))));
    bool opened_missing = true;
    OnNextModal(f.scripts(), [&](QWidget* w) {
      auto* window = qobject_cast<TZorObn*>(w);
      if (window == nullptr) return;
      QTest::mouseClick(help_of(window), Qt::LeftButton);
      opened_missing = OpenHelpWindow() != nullptr;
      window->reject();
    });
    QVERIFY(zor.RunCommand("ObnovaDat"));
    QVERIFY(!opened_missing);
    QVERIFY(f.port.Saw("ZorObn.Rtf"));
    QVERIFY(f.port.Saw("nebyl nalezen"));
  }

  // "Obnova dat s poslednim ulozenym dokladem" without a workstation copy says why nothing happens.
  void lastDocumentRestoreRefusesInClearWords() {
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    const std::string before = f.HostBytes("d/QZorW/Data/170501ZorO.Cds");
    ShowCounter progress(SharedDialogs().vp);
    QVERIFY(zor.RunCommand("ObnovaDatPoslDokl"));
    QVERIFY(f.port.Saw("neni k dispozici"));
    QVERIFY(f.port.Saw("Obnova nebude provedena."));
    QVERIFY(!f.port.Saw("Prekontrolujte data !"));
    QCOMPARE(f.HostBytes("d/QZorW/Data/170501ZorO.Cds"), before);
    QCOMPARE(progress.shown, 1);
    QVERIFY(!SharedDialogs().vp->isVisible());

    // A copy left by a save in April: refused with both periods named.
    const std::string april = f.HostBytes("d/QZorW/Data/170401ZorO.Cds");
    QVERIFY(!april.empty());
    f.WriteHostFile("c/A_Run/Aplikace/QZorW/Data/ZorO.Cds", april);
    f.WriteHostFile("c/A_Run/Aplikace/QZorW/Data/ZorO.Obd", "17 04\r\n01\r\n");
    f.port.Clear();
    QVERIFY(zor.RunCommand("ObnovaDatPoslDokl"));
    QVERIFY(f.port.Saw("patri do obdobi 17 04 podniku 01,\rnikoli do aktualniho obdobi 17 05 podniku 01 !"));
    QCOMPARE(f.HostBytes("d/QZorW/Data/170501ZorO.Cds"), before);

    // A copy of the current period is put in place and the user is asked to check the data.
    f.WriteHostFile("c/A_Run/Aplikace/QZorW/Data/ZorO.Obd", "17 05\r\n01\r\n");
    f.port.Clear();
    QVERIFY(zor.RunCommand("ObnovaDatPoslDokl"));
    QVERIFY(f.port.Saw("Prekontrolujte data !"));
    QCOMPARE(DemoFixture::RowCount(MovementFileName("17 05")),
             DemoFixture::RowCount(MovementFileName("17 04")));
  }

  // The "Dos" menu: each conversion runs under the progress strip and writes its tables.
  void dosConversionsFromTheMenu_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("written");
    QTest::newRow("balances") << "DosPrevStavy"
                              << "d/QZorW/Data/080001ZorS.Cds";
    QTest::newRow("movements") << "DosPrevObraty"
                               << "d/QZorW/Data/080101ZorO.Cds";
    QTest::newRow("code lists") << "DosPrevCis"
                                << "d/QZorW/Cisel/17MatSk.Cds";
  }
  void dosConversionsFromTheMenu() {
    QFETCH(QString, handler);
    QFETCH(QString, written);
    DemoFixture f;
    QVERIFY(f.ok);
    TZor zor({"d"});
    WireCommands(zor);
    ReadInitFile();
    std::string error;
    QVERIFY2(WriteDosDemoData(&error), error.c_str());
    QFile::remove(QString::fromStdString(f.host(written.toStdString())));
    ShowCounter progress(SharedDialogs().vp);
    QVERIFY(zor.RunCommand(handler.toStdString()));
    QCOMPARE(progress.shown, 1);
    QVERIFY(!SharedDialogs().vp->isVisible());
    QVERIFY2(f.HostExists(written.toStdString()), qPrintable(written));
    QCOMPARE(CurrentPeriod().period, std::string("17 05"));
  }
};

QObject* NewMonthWindowsTest() {
  return new MonthWindowsTest;
}

}  // namespace zorw::test

#include "month_windows_test.moc"
