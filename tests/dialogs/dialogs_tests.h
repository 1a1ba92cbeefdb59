// The test classes of the shared dialogs, run in order by dialogs_tests_main.
#pragma once

#include <QObject>
#include <vector>

namespace zorw::test {

QObject* NewSmallDialogsTest();
QObject* NewPeriodDialogsTest();
QObject* NewTextEditorTest();
QObject* NewToolsTest();

inline std::vector<QObject*> Suites() {
  return {NewSmallDialogsTest(), NewPeriodDialogsTest(), NewTextEditorTest(), NewToolsTest()};
}

}  // namespace zorw::test
