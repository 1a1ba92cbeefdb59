// Runs the stock listing window tests under one ZorApplication, as the program runs its windows.
#include <QObject>

#include "qt_test_main.h"
#include "render/fonts.h"
#include "shell/zor_application.h"

namespace zorw::test {
QObject* NewStockWindowsTest();
}

int main(int argc, char** argv) {
  zorw::ZorApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites({zorw::test::NewStockWindowsTest()}, argc, argv);
}
