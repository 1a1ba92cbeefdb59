// ZorWSet: the installer of ZorW. It takes no command-line parameters.
#include <QApplication>

#include "installer/zorset_window.h"
#include "platform/clock.h"
#include "platform/message_port.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"

// Runs the installer window with a message port and clock that are set before the window exists
// and cleared after it is gone, also when ProgramEnded cuts the run short. A marked ending code
// replaces the event loop's own result.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZorWSet"));
  zorw::KeepWindowsOnScreen(app);
  zorw::QtMessagePort port;
  zorw::SetPort(&port);
  zorw::QtClock clock;
  zorw::SetClock(&clock);
  int code = 0;
  try {
    zorw::TZorSet window(QApplication::applicationFilePath().toStdString());
    window.show();
    // Quitting has no effect before exec() runs, so an ending marked while the window was being
    // shown must leave here.
    zorw::RethrowIfEnding();
    zorw::SetEndQuitsApplication(true);
    code = app.exec();
    if (zorw::EndingCode() >= 0) code = zorw::EndingCode();
  } catch (const zorw::ProgramEnded& ended) {
    code = ended.code();
  }
  zorw::SetClock(nullptr);
  zorw::SetPort(nullptr);
  return code;
}
