/*
 * Sets up the process-wide services, runs the main window and returns the exit code: 1 for a
 * second instance, otherwise a recorded ending code or that of the event loop.
 */
#include "shell/zorw_main.h"

#include <QStringList>

#include "common/messages.h"
#include "platform/clock.h"
#include "platform/message_port.h"
#include "platform/process.h"
#include "qtbase/czech_language.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"
#include "render/fonts.h"
#include "shell/internal/hint_style.h"
#include "shell/zor_application.h"
#include "shell/zor_window.h"

namespace zorw {

int RunZorW(int argc, char** argv, const std::function<void(TZor&)>& wire) {
  ZorApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZorW"));
  UseCzech(app);
  KeepWindowsOnScreen(app);
  InstallFontSubstitutions();
  QApplication::setStyle(new HintStyle);
  QtMessagePort port;
  SetPort(&port);
  QtClock clock;
  SetClock(&clock);

  int code = 0;
  {
    SingleInstance instance("ZorW");
    try {
      if (!instance.Acquire()) {
        InfoBox("Program je jiz na tomto pocitaci spusten !", "Jmeno programu:  ZorW.Exe");
        code = 1;
      } else {
        QStringList arguments = QApplication::arguments();
        // Drops the program's own name; TZor expects just the parameters.
        arguments.removeFirst();
        TZor window(arguments);
        if (wire) wire(window);
        window.show();
        // ZorApplication swallows a ProgramEnded raised while showing; throwing it again here
        // avoids entering the event loop.
        RethrowIfEnding();
        SetEndQuitsApplication(true);
        code = app.exec();
        if (EndingCode() >= 0) code = EndingCode();
      }
    } catch (const ProgramEnded& ended) {
      code = ended.code();
    }
  }
  // Port and clock are locals, so the global pointers must be cleared before they go.
  SetClock(nullptr);
  SetPort(nullptr);
  return code;
}

}  // namespace zorw
