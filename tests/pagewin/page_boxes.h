// The page boxes "Str1" and "Str2" of a page window, checked alike for the framed window and the
// graphic windows over the one page range they share (reports/page_window_range.h): entering a box clears
// it, leaving it shows the page as four digits or refuses a page beyond the made ones, and Str1 above
// Str2 is reported. The window must show at least two made pages.
#pragma once

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/scripted_port.h"

namespace zorw::test {

inline void Focus(QWidget* w, QEvent::Type type) {
  QFocusEvent event(type, Qt::TabFocusReason);
  QApplication::sendEvent(w, &event);
}

// The rows of a data-driven page-box test: the box, the text typed, the text shown after leaving it
// and the last message.
inline void PageBoxRows() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("message");
  QTest::newRow("valid") << 2 << "2"
                         << "0002"
                         << "";
  QTest::newRow("beyond the last page") << 1 << "99"
                                        << "0001"
                                        << "Zvolena strana je mimo rozsah !\rStr:  99";
  QTest::newRow("Str1 above Str2") << 1 << "2"
                                   << "0002"
                                   << "Strana 1 je vetsi nez Strana 2 !\rStr1:  0002,Str2:  0001";
}

// One row of PageBoxRows on a shown window with its pages made; `port` takes the window's messages.
// For Str1, Str2 is lowered to page 1 first.
template <class Window>
void CheckPageBox(Window& w, const ScriptedPort& port) {
  QFETCH(int, box);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(QString, message);
  if (box == 1) {
    Focus(w.str2_edit(), QEvent::FocusIn);
    w.str2_edit()->setText(QStringLiteral("1"));
    Focus(w.str2_edit(), QEvent::FocusOut);
  }
  QLineEdit* edit = box == 1 ? w.str1_edit() : w.str2_edit();
  Focus(edit, QEvent::FocusIn);
  QCOMPARE(edit->text(), QString());
  QTest::keyClicks(edit, typed);
  Focus(edit, QEvent::FocusOut);
  QCOMPARE(edit->text(), shown);
  const std::vector<std::string> texts = port.texts();
  QCOMPARE(texts.empty() ? QString() : QString::fromStdString(texts.back()), message);
}

}  // namespace zorw::test
