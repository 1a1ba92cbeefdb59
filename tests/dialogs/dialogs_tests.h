// The test classes of the shared dialogs, run in order by dialogs_tests_main (Qt's Czech texts last:
// they stay installed for the rest of the process).
#pragma once

#include <QObject>
#include <vector>

namespace zorw::test {

QObject* NewSmallDialogsTest();
QObject* NewPeriodDialogsTest();
QObject* NewTextEditorTest();
QObject* NewToolsTest();
QObject* NewButtonKeysTest();
QObject* NewWindowPlaceTest();
QObject* NewCzechLanguageTest();

inline std::vector<QObject*> Suites() {
  return {NewSmallDialogsTest(), NewPeriodDialogsTest(), NewTextEditorTest(),   NewToolsTest(),
          NewButtonKeysTest(),   NewWindowPlaceTest(),   NewCzechLanguageTest()};
}

}  // namespace zorw::test
