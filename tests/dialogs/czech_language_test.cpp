// Qt's own dialogs and widgets in Czech: the standard buttons from Qt's Czech translations, the
// calendar's month and day names and the order of dates from the Czech locale.
#include "qtbase/czech_language.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include "dialogs_tests.h"

namespace zorw::test {

class CzechLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { before_ = QLocale(); }
  // The language stays for the process: the next suites get the locale they had.
  void cleanupTestCase() {
    QLocale::setDefault(before_);
    if (auto* t = qApp->findChild<QTranslator*>(QStringLiteral("ZorWQtCzech"))) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }

  void qtSpeaksCzech() {
    QVERIFY(UseCzech(*qApp));
    QVERIFY(UseCzech(*qApp));  // a second call adds nothing
    QCOMPARE(qApp->findChildren<QTranslator*>(QStringLiteral("ZorWQtCzech")).size(), qsizetype(1));

    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Zrušit"));
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
             QStringLiteral("Uložit"));

    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2016, 12, 24));
    auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month != nullptr);
    QCOMPARE(month->text(), QStringLiteral("prosinec"));
    QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("po"));
    QCOMPARE(QLocale().toString(QDate(2016, 12, 24), QLocale::ShortFormat), QStringLiteral("24.12.16"));
  }

 private:
  QLocale before_;
};

QObject* NewCzechLanguageTest() {
  return new CzechLanguageTest;
}

}  // namespace zorw::test

#include "czech_language_test.moc"
