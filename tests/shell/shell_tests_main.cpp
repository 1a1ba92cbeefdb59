// Runs every test class of the ZorW windows under one ZorApplication, so that an end of the program
// inside a modal window unwinds as in the program.
#include "qt_test_main.h"
#include "render/fonts.h"
#include "shell/zor_application.h"
#include "shell_tests.h"

int main(int argc, char** argv) {
  zorw::ZorApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites(zorw::test::Suites(), argc, argv);
}
