// Runs the test classes of the program's window assembly under one application object.
#include <QApplication>

#include "qt_test_main.h"
#include "render/fonts.h"

namespace zorw::test {
QObject* NewTableScreenHooksTest();
}  // namespace zorw::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites({zorw::test::NewTableScreenHooksTest()}, argc, argv);
}
