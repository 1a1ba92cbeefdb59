// The calculator (its arithmetic and memory value through the window's keys), the clock and the
// calendar.
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "dialogs/calculator_window.h"
#include "dialogs/calendar_window.h"
#include "dialogs/clock_window.h"
#include "dialogs/dialogs.h"
#include "dialogs_fixture.h"
#include "dialogs_tests.h"

namespace zorw::test {

// The calculator is worked by keys and its memory read through free functions. The clock and
// calendar tests take the time from the fixture's clock, which starts at 15.05.2017 09:30:00;
// their expected texts depend on that.
class ToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    fixture_ = std::make_unique<DialogsFixture>();
    // The memory value belongs to no window and would carry over between rows: "operator replaced"
    // leaves 5, while "division by zero" after it expects 0.
    SetCalculatorMemory(0);
  }
  void cleanup() { fixture_.reset(); }

  void calculatorKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<double>("memory");
    // No operator precedence: 12+3 is worked out first, then 15*2 gives 30, not 18.
    QTest::newRow("immediate execution") << "12+3*2="
                                         << "30" << 30.0;
    QTest::newRow("decimal comma") << "2,5*4="
                                   << "10" << 10.0;
    // Point and comma are both accepted as input, but the display uses the comma.
    QTest::newRow("decimal point typed") << "1.25+1="
                                         << "2,25" << 2.25;
    QTest::newRow("operator replaced") << "9+-4="
                                       << "5" << 5.0;
    // A failed calculation shows the word and stores nothing, so the memory keeps the 0 from
    // init().
    QTest::newRow("division by zero") << "1/0="
                                      << "Chyba" << 0.0;
    // Without "=" the memory stays as it was, and the typed trailing zero is kept on the display.
    QTest::newRow("typing shows the number") << "0,50"
                                             << "0,50" << 0.0;
    QTest::newRow("repeated result") << "7*6="
                                     << "42" << 42.0;
  }

  void calculatorKeys() {
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(double, memory);
    TCalcul calculator;
    calculator.show();
    // Sent to the window itself, so it must handle the keys without a child widget having the
    // focus.
    QTest::keyClicks(&calculator, keys);
    QCOMPARE(calculator.display()->text(), display);
    QCOMPARE(CalculatorMemory(), memory);
  }

  // Enter works as "=", so 100-1 stores 99. Delete clears only the display; R brings 99 back as
  // the left operand, and 99/2 then replaces the memory with 49,5.
  void calculatorEnterMemoryAndClear() {
    TCalcul calculator;
    calculator.show();
    QTest::keyClicks(&calculator, QStringLiteral("100-1"));
    QTest::keyClick(&calculator, Qt::Key_Return);
    QCOMPARE(CalculatorMemory(), 99.0);
    QCOMPARE(calculator.memory_label()->text(), QStringLiteral("M: 99"));
    QTest::keyClick(&calculator, Qt::Key_Delete);
    QCOMPARE(calculator.display()->text(), QStringLiteral("0"));
    calculator.Press('R');
    QCOMPARE(calculator.display()->text(), QStringLiteral("99"));
    QTest::keyClicks(&calculator, QStringLiteral("/2="));
    QCOMPARE(calculator.display()->text(), QStringLiteral("49,5"));
    // The memory value stays when the window closes.
    QTest::keyClick(&calculator, Qt::Key_Escape);
    QVERIFY(!calculator.isVisible());
    QCOMPARE(CalculatorMemory(), 49.5);
  }

  void clockShowsTheClocksTime() {
    THodiny clock;
    // Called directly, so the labels are refreshed at once and the test need not wait for a timer.
    clock.Tick();
    QCOMPARE(clock.time_label()->text(), QStringLiteral("09:30:00"));
    QCOMPARE(clock.date_label()->text(), QStringLiteral("15.05.2017"));
    // Month 1 and day 2 show that the date is written day first, and the single digits that each
    // part is padded to two places.
    fixture_->clock.Set(LocalDateTime{2018, 1, 2, 23, 5, 7});
    clock.Tick();
    QCOMPARE(clock.time_label()->text(), QStringLiteral("23:05:07"));
    QCOMPARE(clock.date_label()->text(), QStringLiteral("02.01.2018"));
  }

  void calendarChoosesADate_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warned");
    QTest::newRow("given date") << "24.12.2016"
                                << "24.12.2016" << false;
    QTest::newRow("no date means today, without a word") << ""
                                                         << "15.05.2017" << false;
    QTest::newRow("not a date means today") << "99.99.9999"
                                            << "15.05.2017" << true;
  }

  void calendarChoosesADate() {
    QFETCH(QString, initial);
    QFETCH(QString, shown);
    QFETCH(bool, warned);
    TKalendar calendar;
    calendar.Begin(initial.toStdString());
    calendar.setModal(true);
    // Shown with show() and not exec(), which would block here until the window closed.
    calendar.show();
    QCOMPARE(QString::fromStdString(calendar.SelectedText()), shown);
    QCOMPARE(fixture_->port.Saw("Chybne uvedene Datum !"), warned);
    // Moves off the initial date first; selecting a day does not close the window, Enter does.
    calendar.calendar()->setSelectedDate(calendar.calendar()->selectedDate().addDays(1));
    QTest::keyClick(calendar.calendar(), Qt::Key_Return);
    QVERIFY(!calendar.isVisible());
    QCOMPARE(calendar.result(), int(QDialog::Accepted));
  }

  // The tool button's calendar opens on today without a message.
  void calendarFromTheToolButtonOpensOnToday() {
    TKalendar calendar;
    calendar.ShowFree();
    QVERIFY(calendar.isVisible());
    QCOMPARE(QString::fromStdString(calendar.SelectedText()), QStringLiteral("15.05.2017"));
    QVERIFY(fixture_->port.messages().empty());
    calendar.close();
  }

  void sharedSetLivesWithItsOwner() {
    // Needs a process in which no earlier test has left a shared set behind.
    QVERIFY(SharedDialogs().obd == nullptr);
    {
      // Lives only in this inner block, so that its destruction can be checked below.
      QWidget owner;
      CreateSharedDialogs(&owner);
      const SharedDialogSet& set = SharedDialogs();
      const std::vector<QWidget*> windows = {set.obd,      set.obd1,    set.obd12,   set.dat1,
                                             set.vp,       set.inf_cap, set.info,    set.inf_lab,
                                             set.inf_memo, set.ent_str, set.tex_rad, set.ve_text,
                                             set.kalendar, set.hodiny,  set.calcul};
      for (QWidget* w : windows) {
        QVERIFY(w != nullptr);
        // The parent is what ties the lifetimes together: Qt deletes child widgets along with
        // their owner.
        QCOMPARE(w->parentWidget(), &owner);
      }
      // A second call keeps the first set.
      TObd* first = set.obd;
      CreateSharedDialogs(&owner);
      QCOMPARE(SharedDialogs().obd, first);
    }
    // The pointers must be back to null once the owner is gone, so that code testing them does not
    // reach deleted windows.
    QVERIFY(SharedDialogs().obd == nullptr);
    QVERIFY(SharedDialogs().calcul == nullptr);
  }

 private:
  std::unique_ptr<DialogsFixture> fixture_;
};

QObject* NewToolsTest() {
  return new ToolsTest;
}

}  // namespace zorw::test

#include "tools_test.moc"
