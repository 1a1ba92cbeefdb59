/*
 * Turns a ProgramEnded thrown while an event is delivered into a recorded code, since exceptions
 * must not travel through Qt's event loop.
 */
#include "shell/zor_application.h"

#include "platform/message_port.h"
#include "qtbase/button_keys.h"
#include "qtbase/qt_port.h"

namespace zorw {

ZorApplication::ZorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  InstallButtonKeys(*this);
}

bool ZorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const ProgramEnded& ended) {
    MarkEnding(ended.code());
    return true;
  }
}

}  // namespace zorw
