// What this library installs in the program: the text page window behind the output dialog's
// "&Grafika" (dialogs/vyst_dialog.h).
#include "dialogs/vyst_dialog.h"
#include "pagewin/graphic_windows.h"
#include "qtbase/qt_port.h"

namespace zorw {
namespace {

struct InstallTextPagesViewer {
  InstallTextPagesViewer() {
    TextPagesViewer() = [](QWidget* parent, const TextPagesInput& input) {
      TTxIma window(parent);
      window.SetInput(input);
      ExecModal(window);
    };
  }
} const kTextPagesViewer;

}  // namespace
}  // namespace zorw
