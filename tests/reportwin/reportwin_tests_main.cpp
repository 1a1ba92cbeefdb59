// Runs every test class of the report windows under one application object.
#include <QApplication>
#include <QTest>

#include "reportwin_tests.h"
#include "shell/fonts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  int failed = 0;
  for (QObject* suite : zorw::test::Suites()) {
    failed += QTest::qExec(suite, argc, argv);
    delete suite;
  }
  return failed == 0 ? 0 : 1;
}
