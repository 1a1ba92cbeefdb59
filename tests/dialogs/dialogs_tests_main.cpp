// Runs every test class of the shared dialogs under one application.
#include <QApplication>

#include "dialogs_tests.h"
#include "qt_test_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return zorw::test::RunSuites(zorw::test::Suites(), argc, argv);
}
