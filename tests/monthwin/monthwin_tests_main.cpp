// Runs the month-end window tests under one ZorApplication, as the program runs its windows.
#include "monthwin_tests.h"
#include "qt_test_main.h"
#include "render/fonts.h"
#include "shell/zor_application.h"

int main(int argc, char** argv) {
  zorw::ZorApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites(zorw::test::MonthSuites(), argc, argv);
}
