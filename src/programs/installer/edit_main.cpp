// ZorWEdit: ZorW's own text and rich-text editor as a program of its own, for the outside programs of
// the data disk (Programy\*.Exe) where the desktop has no editor. One parameter: the file to edit (a
// host path); without it a file dialog asks for one.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "dialogs/text_editor.h"
#include "platform/clock.h"
#include "platform/message_port.h"
#include "qtbase/qt_port.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZorWEdit"));
  zorw::QtMessagePort port;
  zorw::SetPort(&port);
  zorw::QtClock clock;
  zorw::SetClock(&clock);
  const QStringList arguments = QApplication::arguments();
  QString file = arguments.size() > 1 ? arguments[1] : QString();
  if (file.isEmpty())
    file = QFileDialog::getOpenFileName(nullptr, QStringLiteral("ZorW"), QDir::currentPath());
  int code = 0;
  if (!file.isEmpty()) {
    try {
      zorw::TVEText editor;
      editor.Run(QFileInfo(file).absoluteFilePath().toStdString());
    } catch (const zorw::ProgramEnded& ended) {
      code = ended.code();
    }
  }
  zorw::SetClock(nullptr);
  zorw::SetPort(nullptr);
  return code;
}
