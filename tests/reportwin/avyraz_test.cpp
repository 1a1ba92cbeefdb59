// The expression dialog TAVyraz: result texts for expressions and decimals, Enter in the expression
// box, the decimals box, and the refusal of expressions the evaluator does not take.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "reportwin_fixture.h"
#include "reportwin_tests.h"
#include "screens/avyraz_dialog.h"

namespace zorw::test {

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per row of
// that table. Every run builds a new Workstation and then a new dialog, so no text carries over
// between rows, and the dialog is destroyed before the Workstation it was opened on.
class AVyrazTest : public QObject {
  Q_OBJECT

 private slots:
  void resultText_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<QString>("result");
    // The comma is the decimal separator here: 4 + 2,5 = 6,5, filled up to five decimals and
    // right-aligned in 25 characters.
    QTest::newRow("functions, commas, any case") << "sqrt(16) + abs(-2,5)"
                                                 << "    5"
                                                 << "                  6,50000";
    // With 0 decimals the separator is left out too.
    QTest::newRow("precedence") << "2+3*4"
                                << "0"
                                << "                       14";
    QTest::newRow("parentheses") << "(2+3)*4"
                                 << "2"
                                 << "                    20,00";
    QTest::newRow("division by zero gives the dividend") << "10/0"
                                                         << "1"
                                                         << "                     10,0";
    QTest::newRow("negative result") << "2*(-3)"
                                     << "3"
                                     << "                   -6,000";
    QTest::newRow("names are zero") << "X+1"
                                    << "5"
                                    << "                  1,00000";
    // The blank result still has the full 25 characters, which keeps the length check in
    // resultText valid for this row.
    QTest::newRow("unmatched close gives 0, shown blank") << "2)+3"
                                                          << "5"
                                                          << "                         ";
    // 6,28318... is rounded, not cut, to four decimals.
    QTest::newRow("PI") << "pi*2"
                        << "4"
                        << "                   6,2832";
  }
  void resultText() {
    QFETCH(QString, expression);
    QFETCH(QString, decimals);
    QFETCH(QString, result);
    Workstation w;
    TAVyraz dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Vypocet hodnoty aritmetickeho vyrazu"));
    QCOMPARE(dialog.decimals_edit()->text(), QStringLiteral("    5"));
    // Setting the text from code sends no focus events, so the dialog computes from the bare
    // number, without the padding that leaving the box would add.
    dialog.decimals_edit()->setText(decimals);
    dialog.expression_edit()->setText(expression);
    dialog.compute_button()->click();
    QCOMPARE(dialog.result_edit()->text(), result);
    QCOMPARE(dialog.result_edit()->text().size(), 25);
  }

  void enterReleasedComputes() {
    Workstation w;
    TAVyraz dialog;
    dialog.show();
    QTest::keyClicks(dialog.expression_edit(), QStringLiteral("sgn(-7)"));
    // Typing alone must not compute; the result may appear only after Enter.
    QVERIFY(dialog.result_edit()->text().isEmpty());
    QTest::keyClick(dialog.expression_edit(), Qt::Key_Return);
    QCOMPARE(dialog.result_edit()->text(), QStringLiteral("                 -1,00000"));
    // A blank expression leaves the last result.
    dialog.expression_edit()->setText(QStringLiteral("   "));
    QTest::keyClick(dialog.expression_edit(), Qt::Key_Return);
    QCOMPARE(dialog.result_edit()->text(), QStringLiteral("                 -1,00000"));
    // Enter must not close the dialog, as it can when a QDialog has a default button.
    QVERIFY(dialog.isVisible());
  }

  void decimalsBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right-aligned") << "3"
                                   << "    3";
    QTest::newRow("above 18") << "40"
                              << "   18";
    QTest::newRow("blank keeps 5") << ""
                                   << "    5";
  }
  void decimalsBox() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Workstation w;
    TAVyraz dialog;
    // The focus events are sent straight to the box, so the test needs neither a visible dialog
    // nor the desktop's real focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.decimals_edit(), &in);
    // Entering the box empties it, so the typed text does not join the old number; leaving it pads
    // the number to five characters and applies the limit of 18.
    QVERIFY(dialog.decimals_edit()->text().isEmpty());
    dialog.decimals_edit()->insert(typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.decimals_edit(), &out);
    QCOMPARE(dialog.decimals_edit()->text(), shown);
  }

  void refusedExpressionsAreSaid_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    // 130 digits, the plus sign and 130 digits make 261 characters, just over the limit.
    QTest::newRow("over 255 characters")
        << QString(130, QLatin1Char('1')) + "+" + QString(130, QLatin1Char('2'))
        << "Vyraz je delsi nez 255 znaku !";
    // The logarithm of zero is minus infinity, which cannot be shown as a number.
    QTest::newRow("no finite value") << "ln(0)"
                                     << "Hodnotu vyrazu nelze vypocitat !";
  }
  void refusedExpressionsAreSaid() {
    QFETCH(QString, expression);
    QFETCH(QString, message);
    Workstation w;
    TAVyraz dialog;
    dialog.expression_edit()->setText(expression);
    dialog.Compute();
    QVERIFY(w.port.Saw(message.toStdString()));
    // A refusal leaves the result box as it was, here still empty in a new dialog.
    QVERIFY(dialog.result_edit()->text().isEmpty());
  }
};

// Lets the test runner create the object without seeing the class; the caller receives the
// ownership.
QObject* NewAVyrazTest() {
  return new AVyrazTest;
}

}  // namespace zorw::test

#include "avyraz_test.moc"
