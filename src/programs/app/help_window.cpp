/*
 * Shows a help text in a read-only editor window and remembers that window in one shared guarded
 * pointer. OpenHelp fills the pointer, OpenHelpWindow reads it, and QtHelpViewer hands both out as
 * the two callbacks of a HelpViewer.
 */
#include "app/help_window.h"

#include <QApplication>
#include <QPointer>

#include "common/messages.h"
#include "dialogs/text_editor.h"
#include "qtbase/qt_text.h"

namespace zorw {
namespace {

// A QPointer becomes null when its window is destroyed, so closing the help window needs no
// clean-up here.
QPointer<TVEText>& Shown() {
  static QPointer<TVEText> shown;
  return shown;
}

void OpenHelp(const std::string& path) {
  if (!FileFound(path)) return;
  // Owned by the modal window that asked, so that it takes input while that window runs.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  auto* window = new TVEText(owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::NonModal);
  window->SetViewOnly(true);
  if (!window->Open(path)) {
    // The window was never shown, so no close event would trigger WA_DeleteOnClose; it is deleted
    // directly.
    delete window;
    return;
  }
  window->setWindowTitle(Qs("  Napoveda:  " + ShownPath(path)));
  Shown() = window;
  window->show();
}

}  // namespace

TVEText* OpenHelpWindow() {
  TVEText* window = Shown();
  return window != nullptr && window->isVisible() ? window : nullptr;
}

HelpViewer QtHelpViewer() {
  return HelpViewer{[] { return OpenHelpWindow() != nullptr; }, OpenHelp};
}

}  // namespace zorw
