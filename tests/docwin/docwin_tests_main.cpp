// Runs the document window tests under one ZorApplication, as the program runs its windows.
#include <QObject>

#include "qt_test_main.h"
#include "render/fonts.h"
#include "shell/zor_application.h"

namespace zorw::test {
QObject* NewDocWindowTest();
}

int main(int argc, char** argv) {
  zorw::ZorApplication app(argc, argv);
  zorw::InstallFontSubstitutions();
  return zorw::test::RunSuites({zorw::test::NewDocWindowTest()}, argc, argv);
}
