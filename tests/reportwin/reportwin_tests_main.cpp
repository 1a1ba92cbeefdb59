// Runs every test class of the report windows under one application object.
#include <QApplication>

#include "qt_test_main.h"
#include "render/fonts.h"
#include "reportwin_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites(zorw::test::Suites(), argc, argv);
}
