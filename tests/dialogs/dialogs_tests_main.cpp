// Runs every test class of the shared dialogs under one application.
#include <QApplication>
#include <QTest>

#include "dialogs_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  for (QObject* suite : zorw::test::Suites()) {
    failed += QTest::qExec(suite, argc, argv);
    delete suite;
  }
  return failed == 0 ? 0 : 1;
}
