// The keys every window shares: Enter (main or keypad) on a focused push or tool button presses it
// once; check boxes, other widgets and Ctrl+Enter are left alone. The message port's Yes/No boxes
// answer Enter with their default: Yes, or No while a DefaultAnswerNo lives.
#include "qtbase/button_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "dialogs_tests.h"
#include "platform/scripted_port.h"
#include "qtbase/qt_port.h"

namespace zorw::test {

// The key handling is installed on the application itself and nothing in this class takes it off
// again, so it stays active for the suites that run later in the same process.
class ButtonKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Two calls on purpose: if the second one registered the handling again, one key could press a
    // button twice and the rows expecting exactly 1 would fail.
    InstallButtonKeys(*qApp);
    InstallButtonKeys(*qApp);  // a second call adds nothing
  }

  // presses is the number of clicked signals expected from all three buttons together, so 0 means
  // the key had no effect.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::newRow("push button, Enter") << "push" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("push button, keypad Enter")
        << "push" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("tool button") << "tool" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+Enter") << "push" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("check box keeps its state") << "check" << int(Qt::Key_Return) << int(Qt::NoModifier) << 0;
  }
  void enterPressesTheFocusedButton() {
    QFETCH(QString, widget);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* push = new QPushButton(QStringLiteral("  Proved"), &dialog);
    // QDialog itself clicks an auto-default push button on Enter. With that turned off, a press
    // can only come from the installed handling, and Enter in the line edit has no button to
    // trigger.
    push->setAutoDefault(false);
    auto* tool = new QToolButton(&dialog);
    tool->setFocusPolicy(Qt::StrongFocus);
    auto* check = new QCheckBox(QStringLiteral("Volba"), &dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, push, tool, check}) layout->addWidget(w);
    int pressed = 0;
    // One counter serves every button, so a press that lands on the wrong widget is noticed too.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{push, tool, check})
      connect(b, &QAbstractButton::clicked, &dialog, [&pressed] { ++pressed; });
    dialog.show();
    // Keyboard focus takes effect only in an active window, so the test waits before it calls
    // setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QAbstractButton* target = widget == "push"   ? static_cast<QAbstractButton*>(push)
                              : widget == "tool" ? static_cast<QAbstractButton*>(tool)
                                                 : static_cast<QAbstractButton*>(check);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(pressed, presses);
    QVERIFY(!check->isChecked());
    // Enter in a line edit presses nothing.
    QTest::keyClick(edit, Qt::Key_Return);
    // The count carries on from the first key, so an unchanged value proves that this second Enter
    // added no press.
    QCOMPARE(pressed, presses);
  }

  void questionsAnswerEnterWithTheirDefault() {
    // The port is declared before the scope that refers to it, so it is destroyed after that scope
    // has ended.
    QtMessagePort port;
    ScopedPort scoped(port);
    // AskYesNo blocks until its box is answered, so the key has to be queued before the call; the
    // zero timer fires once the box runs its event loop. If the active modal widget is no
    // QMessageBox, no key is sent and the question stays open.
    const auto press_enter_on_the_box = [] {
      QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
          QTest::keyClick(box, Qt::Key_Return);
      });
    };
    press_enter_on_the_box();
    QVERIFY(AskYesNo("Skutecne chceme uzavrit okno ?"));
    {
      // The No default lasts only for this block; the question asked after it must get Yes again.
      const DefaultAnswerNo careful;
      press_enter_on_the_box();
      QVERIFY(!AskYesNo("Doklad nebyl ulozen !!!\r\rSkutecne chceme uzavrit okno ?"));
    }
    press_enter_on_the_box();
    QVERIFY(AskYesNo("Skutecne chceme uzavrit okno ?"));
  }
};

QObject* NewButtonKeysTest() {
  return new ButtonKeysTest;
}

}  // namespace zorw::test

#include "button_keys_test.moc"
