// The test classes of the month-end windows and of the whole command table, run in order by
// monthwin_tests_main.
#pragma once

#include <QObject>
#include <vector>

namespace zorw::test {

QObject* NewMonthWindowsTest();
QObject* NewCommandTableTest();
QObject* NewWindowFitTest();

inline std::vector<QObject*> MonthSuites() {
  return {NewMonthWindowsTest(), NewCommandTableTest(), NewWindowFitTest()};
}

}  // namespace zorw::test
