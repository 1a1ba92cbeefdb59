// The test classes of the ZorW windows, run in order by shell_tests_main.
#pragma once

#include <QObject>
#include <vector>

namespace zorw::test {

QObject* NewStartTest();
QObject* NewLoginTest();
QObject* NewMenuTest();
QObject* NewWiringTest();
QObject* NewCodeListWindowTest();

inline std::vector<QObject*> Suites() {
  return {NewStartTest(), NewLoginTest(), NewMenuTest(), NewWiringTest(), NewCodeListWindowTest()};
}

}  // namespace zorw::test
