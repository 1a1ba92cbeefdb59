// The period and date dialogs worked through their windows: keys, buttons, checks, steps, memory
// files and the current period they leave behind.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <optional>

#include "config/period_state.h"
#include "dialogs/date_dialog.h"
#include "dialogs/period_dialog.h"
#include "dialogs/period_range_dialog.h"
#include "dialogs/single_period_dialog.h"
#include "dialogs_fixture.h"
#include "dialogs_tests.h"

namespace zorw::test {
namespace {

// Selecting everything first makes the typed keys replace the old text instead of adding to it.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Looks through all messages recorded since the fixture was made, not just the last one. Text and
// caption must both match exactly; the dialogs put the typed period into the caption, so a warning
// about another period does not count.
bool SawWarning(const ScriptedPort& port, const std::string& text, const std::string& caption) {
  for (const RecordedMessage& m : port.messages()) {
    if (m.text == text && m.caption == caption) return true;
  }
  return false;
}

}  // namespace

// Each test gets its own fixture, so files, messages and the current period never carry over from
// one data row to the next. The dialogs are locals of the tests and are gone before cleanup
// removes the drive map.
class PeriodDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture_ = std::make_unique<DialogsFixture>(); }
  void cleanup() { fixture_.reset(); }

  void obdShowsTheStoredPeriodAndItsFile() {
    TObd dialog;
    dialog.Begin();
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Zadej obdobi"));
    // The file holds "17 05" with a space, while the edit shows the compact form without it.
    QCOMPARE(dialog.edit()->text(), QStringLiteral("1705"));
    // Only the end of the path is compared, because the directory before it is temporary and the
    // label is limited to 47 characters.
    QVERIFY(dialog.path_label()->text().endsWith(QStringLiteral("ObdobiZorW.Txt")));
    QVERIFY(dialog.path_label()->text().size() <= 47);
    QCOMPARE(dialog.back_button()->toolTip(), QStringLiteral("Minule obdobi"));
    QCOMPARE(dialog.forward_button()->toolTip(), QStringLiteral("Budouci obdobi"));
  }

  // stored and period use the file's form "YY MM", edit the compact "YYMM". The rows cover a plain
  // step and the wraps: 17 01 goes back to 16 12, 00 01 back to 99 12, and 20 12 forward to 21 01.
  void obdSteps_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("period");
    QTest::newRow("back within the year") << "17 05" << false << "1704"
                                          << "17 04";
    QTest::newRow("back over January") << "17 01" << false << "1612"
                                       << "16 12";
    QTest::newRow("back over the century") << "00 01" << false << "9912"
                                           << "99 12";
    QTest::newRow("forward over December") << "20 12" << true << "2101"
                                           << "21 01";
  }

  void obdSteps() {
    QFETCH(QString, stored);
    QFETCH(bool, forward);
    QFETCH(QString, edit);
    QFETCH(QString, period);
    // The file has to be in place before Begin, which loads the period into the edit.
    fixture_->WriteHostFile("c/A_Run/PomSoub/ObdobiZorW.Txt", stored.toStdString() + "\r\n");
    TObd dialog;
    dialog.Begin();
    dialog.show();
    QTest::mouseClick(forward ? dialog.forward_button() : dialog.back_button(), Qt::LeftButton);
    QCOMPARE(dialog.edit()->text(), edit);
    // The current period follows the step at once.
    QCOMPARE(QString::fromStdString(CurrentPeriod().period), period);
    // A step leaves the dialog open; the file is compared only after the confirm button has closed
    // it.
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(dialog.confirm_button(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QString::fromStdString(fixture_->ReadHostFile("c/A_Run/PomSoub/ObdobiZorW.Txt")),
             period + "\r\n");
  }

  // One row for each way to fail: a month above the bound of 20, a character that is no digit, and
  // three characters instead of four.
  void obdRefusesAWrongPeriodAndStaysOpen_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("month 21") << "1721";
    QTest::newRow("letters") << "17a5";
    QTest::newRow("short") << "175";
  }

  void obdRefusesAWrongPeriodAndStaysOpen() {
    QFETCH(QString, typed);
    TObd dialog;
    dialog.Begin();
    dialog.show();
    TypeInto(dialog.edit(), typed);
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    // This dialog spells the word "obdobie", while TObd1 and TObd12 say "obdobi". The comparison
    // is exact, so the texts cannot be swapped between the tests.
    QVERIFY(SawWarning(fixture_->port, "Chybne zadane obdobie !", "Obdobie: " + typed.toStdString()));
    QVERIFY(dialog.isVisible());
    // Neither "Potvrd" nor Esc closes it while the check fails.
    QTest::mouseClick(dialog.confirm_button(), Qt::LeftButton);
    QTest::keyClick(dialog.edit(), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // After three attempts to leave, the file still holds the fixture's period, so no refused text
    // was written.
    QCOMPARE(fixture_->ReadHostFile("c/A_Run/PomSoub/ObdobiZorW.Txt"), std::string("17 05\r\n"));
  }

  // year_changed is relative to the fixture's 17 05: 1713 and 1720 stay in year 17, while 1801
  // moves to year 18 and sets the flag.
  void obdEnterStoresTheTypedPeriod_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("year_changed");
    QTest::newRow("same year") << "1713"
                               << "17 13" << false;
    QTest::newRow("month 20 is valid") << "1720"
                                       << "17 20" << false;
    QTest::newRow("next year") << "1801"
                               << "18 01" << true;
  }

  void obdEnterStoresTheTypedPeriod() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, year_changed);
    TObd dialog;
    dialog.Begin();
    dialog.show();
    TypeInto(dialog.edit(), typed);
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // An accepted period closes the dialog without a word; any recorded message would fail the
    // row.
    QVERIFY(fixture_->port.messages().empty());
    QCOMPARE(QString::fromStdString(CurrentPeriod().period), stored);
    QCOMPARE(CurrentPeriod().year_changed, year_changed);
    QCOMPARE(QString::fromStdString(fixture_->ReadHostFile("c/A_Run/PomSoub/ObdobiZorW.Txt")),
             stored + "\r\n");
  }

  // The bound here is month 13, not 20 as in TObd, and it only warns: 1714 is reported and still
  // becomes the result.
  void obd1TakesTheTextOnEnterAndRemembersIt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warned");
    QTest::newRow("valid") << "1713" << false;
    QTest::newRow("month 14 warns but is taken") << "1714" << true;
  }

  void obd1TakesTheTextOnEnterAndRemembersIt() {
    QFETCH(QString, typed);
    QFETCH(bool, warned);
    TObd1 dialog;
    dialog.Begin(0, 0, "");
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("  Zadej obdobi:"));
    // The fixture has no Obdobi1.Txt, so the edit shows the dialog's starting value.
    QCOMPARE(dialog.edit()->text(), QStringLiteral("1012"));
    TypeInto(dialog.edit(), typed);
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // Compares in both directions: the warning must appear for 1714 and must be absent for 1713.
    QCOMPARE(SawWarning(fixture_->port, "Chybne zadane obdobi !", "Obdobi: " + typed.toStdString()), warned);
    QCOMPARE(QString::fromStdString(dialog.result()), typed);
    QVERIFY(!dialog.cancelled());
    // The text is remembered exactly as typed, without the space that ObdobiZorW.Txt has, and also
    // when it was warned about.
    QCOMPARE(QString::fromStdString(fixture_->ReadHostFile("c/A_Run/PomSoub/Obdobi1.Txt")), typed + "\r\n");
  }

  void obd1EscCancelsAndUsesTheCallersDirectory() {
    // The same file name in another directory: 1609 can only come from the caller's D:\QZorW,
    // because the default directory has no such file.
    fixture_->WriteHostFile("d/QZorW/Obdobi1.Txt", "1609\r\n");
    TObd1 dialog;
    dialog.Begin(40, 50, "D:\\QZorW");
    dialog.show();
    QCOMPARE(dialog.pos(), QPoint(40, 50));
    QCOMPARE(dialog.edit()->text(), QStringLiteral("1609"));
    QTest::keyClick(dialog.edit(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.cancelled());
    // A cancelled dialog still returns the text of its edit, so a caller has to ask cancelled()
    // before using the result.
    QCOMPARE(dialog.result(), std::string("1609"));
  }

  void obd12EnterMovesOnAndEscCancels() {
    TObd12 dialog;
    dialog.Begin();
    dialog.show();
    // With no memory file yet, the range starts as 0201 to 2012.
    QCOMPARE(dialog.from_edit()->text(), QStringLiteral("0201"));
    QCOMPARE(dialog.to_edit()->text(), QStringLiteral("2012"));
    // A wrong first period keeps the focus in the first edit.
    TypeInto(dialog.from_edit(), QStringLiteral("1799"));
    QTest::keyClick(dialog.from_edit(), Qt::Key_Return);
    QVERIFY(SawWarning(fixture_->port, "Chybne zadane obdobi !", "Obdobi: 1799"));
    QCOMPARE(dialog.focusWidget(), dialog.from_edit());
    TypeInto(dialog.from_edit(), QStringLiteral("1701"));
    QTest::keyClick(dialog.from_edit(), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), dialog.to_edit());
    // 1613 passes the month check, as 13 is still allowed, and lies before 1701, which prepares
    // the check that the order of the two is free.
    TypeInto(dialog.to_edit(), QStringLiteral("1613"));
    QTest::keyClick(dialog.to_edit(), Qt::Key_Return);
    // Enter in the second edit only moves the focus to the button; pressing the button is what
    // closes the dialog and saves the range.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.next_button()));
    QVERIFY(dialog.isVisible());
    // No rule requires from <= to.
    QTest::mouseClick(dialog.next_button(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.cancelled());
    QCOMPARE(dialog.from() + "-" + dialog.to(), std::string("1701-1613"));
    QCOMPARE(fixture_->ReadHostFile("c/A_Run/PomSoub/Obdobi12.Txt"), std::string("1701-1613\r\n"));

    // A second dialog on the same drive map must start from the range the first one wrote.
    TObd12 again;
    again.Begin();
    again.show();
    QCOMPARE(again.from_edit()->text(), QStringLiteral("1701"));
    QTest::keyClick(again.from_edit(), Qt::Key_Escape);
    QVERIFY(!again.isVisible());
    QVERIFY(again.cancelled());
  }

  // Short input stands for the last day of a month in 20YY. Four digits are YYMM, so 1705 gives
  // 31.05.2017; three digits are YMM, so 702 is year 07, month 02 and gives 28.02.2007. February
  // ends on the 28th in leap years too, as 1602 shows.
  void dat1MonthEndShortcuts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("YYMM") << "1705"
                          << "31.05.2017";
    QTest::newRow("YMM") << "702"
                         << "28.02.2007";
    QTest::newRow("February is 28") << "1602"
                                    << "28.02.2016";
    QTest::newRow("April") << "1704"
                           << "30.04.2017";
    QTest::newRow("December") << "1112"
                              << "31.12.2011";
  }

  void dat1MonthEndShortcuts() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TDat1 dialog;
    dialog.Begin(0, 0, "");
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("  Zadej datum:"));
    // The starting date when no Datum1.Txt exists.
    QCOMPARE(dialog.edit()->text(), QStringLiteral("01.01.2000"));
    TypeInto(dialog.edit(), typed);
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    // Enter replaces the shortcut with the full date in the edit, so the user sees it before the
    // button takes it.
    QCOMPARE(dialog.edit()->text(), shown);
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.next_button()));
    QVERIFY(fixture_->port.messages().empty());
    QTest::mouseClick(dialog.next_button(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QString::fromStdString(dialog.result()), shown);
    // What is saved is the expanded date, not the shortcut that was typed.
    QCOMPARE(QString::fromStdString(fixture_->ReadHostFile("c/A_Run/PomSoub/Datum1.Txt")), shown + "\r\n");
  }

  // Each row breaks a different part of the check: the year, the day or the month.
  void dat1RefusesWrongDates_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("before 2000") << "15.03.1999";
    QTest::newRow("day 32") << "32.01.2017";
    QTest::newRow("month 14") << "01.14.2017";
  }

  void dat1RefusesWrongDates() {
    QFETCH(QString, typed);
    TDat1 dialog;
    dialog.Begin(0, 0, "");
    dialog.show();
    TypeInto(dialog.edit(), typed);
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    QVERIFY(fixture_->port.Saw("Chybne zadane datum !"));
    // The focus stays in the edit, where an accepted date would have moved it to the button.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.edit()));
    // "  Dalsi" does not take a date that failed its check.
    QTest::mouseClick(dialog.next_button(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // The fixture creates no Datum1.Txt, so its presence would mean that the refused date was
    // saved.
    QVERIFY(!fixture_->HostExists("c/A_Run/PomSoub/Datum1.Txt"));
  }

  void dat1TodayCalendarAndEsc() {
    fixture_->WriteHostFile("d/Datum1.Txt", "24.12.2016\r\n");
    TDat1 dialog;
    std::string asked;
    // Takes the place of the calendar window: it records the date it was given and answers with a
    // fixed one, so no second window opens.
    dialog.SetCalendar([&asked](const std::string& current) -> std::optional<std::string> {
      asked = current;
      // Day and month have one digit on purpose; the dialog has to pad them to 03.04.2017.
      return std::string("3.4.2017");
    });
    dialog.Begin(0, 0, "D:\\");
    dialog.show();
    QCOMPARE(dialog.edit()->text(), QStringLiteral("24.12.2016"));
    QTest::mouseClick(dialog.today_button(), Qt::LeftButton);
    // Today comes from the fixture's fixed clock, not from the machine.
    QCOMPARE(dialog.edit()->text(), QStringLiteral("15.05.2017"));
    QTest::mouseClick(dialog.calendar_button(), Qt::LeftButton);
    // The calendar is offered the date now in the edit, not the one loaded from the file.
    QCOMPARE(asked, std::string("15.05.2017"));
    QCOMPARE(dialog.edit()->text(), QStringLiteral("03.04.2017"));
    QTest::keyClick(dialog.edit(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.cancelled());
    // Esc writes nothing.
    QCOMPARE(fixture_->ReadHostFile("d/Datum1.Txt"), std::string("24.12.2016\r\n"));
  }

  // A ProgramEnded thrown in a handler has to leave Run with its code intact. Qt's event loop does
  // not support exceptions passing through it, so this path needs a test of its own.
  void anEndOfTheProgramInsideReachesTheCaller() {
    TDat1 dialog;
    dialog.SetCalendar([](const std::string&) -> std::optional<std::string> { throw ProgramEnded(3); });
    // Once the modal loop runs, the calendar button is pressed; its handler ends the program.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.calendar_button()->click(); });
    // Stays false if Run returns normally or the code is not 3, so either case fails the test.
    bool ended = false;
    try {
      dialog.Run(0, 0, "");
    } catch (const ProgramEnded& end) {
      ended = end.code() == 3;
    }
    QVERIFY(ended);
    QVERIFY(!dialog.isVisible());
  }

 private:
  // Made anew by init and released by cleanup, so it is valid only while a test runs.
  std::unique_ptr<DialogsFixture> fixture_;
};

QObject* NewPeriodDialogsTest() {
  return new PeriodDialogsTest;
}

}  // namespace zorw::test

#include "period_dialogs_test.moc"
