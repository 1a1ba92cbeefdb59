// The test classes of the report windows and printing, run in order by reportwin_tests_main.
#pragma once

#include <QObject>
#include <vector>

namespace zorw::test {

QObject* NewPrintingTest();
QObject* NewBatchPrintTest();
QObject* NewVystTest();
QObject* NewNumRowTest();
QObject* NewAVyrazTest();
QObject* NewWordExportTest();

inline std::vector<QObject*> Suites() {
  return {NewPrintingTest(), NewBatchPrintTest(), NewVystTest(),
          NewNumRowTest(),   NewAVyrazTest(),     NewWordExportTest()};
}

}  // namespace zorw::test
