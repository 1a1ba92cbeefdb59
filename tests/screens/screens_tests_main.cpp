// Runs the test classes of the table screen under one application object.
#include <QApplication>

#include "qt_test_main.h"
#include "render/fonts.h"

namespace zorw::test {
QObject* NewTableScreenTest();
QObject* NewSubtotalDialogTest();
}  // namespace zorw::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites({zorw::test::NewTableScreenTest(), zorw::test::NewSubtotalDialogTest()}, argc,
                               argv);
}
