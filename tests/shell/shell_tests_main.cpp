// Runs every test class of the ZorW windows under one ZorApplication, so that an end of the program
// inside a modal window unwinds as in the program.
#include <QTest>

#include "shell/fonts.h"
#include "shell/zor_application.h"
#include "shell_tests.h"

int main(int argc, char** argv) {
  zorw::ZorApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  int failed = 0;
  for (QObject* suite : zorw::test::Suites()) {
    failed += QTest::qExec(suite, argc, argv);
    delete suite;
  }
  return failed == 0 ? 0 : 1;
}
