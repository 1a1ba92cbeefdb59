/*
 * Passes each key press through PreviewKey, from the filter on the child controls or from the
 * dialog's own key handler, before Qt's default handling. When a guarded handler ends the program,
 * Guard stores the code in ended_ and closes the dialog, and Exec throws it again once exec() has
 * returned.
 */
#include "dialogs/zor_dialog.h"

#include <QKeyEvent>

namespace zorw {

ZorDialog::ZorDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

bool ZorDialog::PreviewKey(QKeyEvent*) {
  return false;
}

void ZorDialog::PreviewChildren() {
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

int ZorDialog::Exec() {
  ended_ = -1;
  const int result = exec();
  if (ended_ >= 0) {
    const int code = ended_;
    ended_ = -1;
    throw ProgramEnded(code);
  }
  return result;
}

bool ZorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    bool handled = false;
    Guard([&] { handled = PreviewKey(static_cast<QKeyEvent*>(event)); });
    if (handled) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ZorDialog::keyPressEvent(QKeyEvent* event) {
  // A key that a child control ignores comes up to the dialog, so PreviewKey can get the same key
  // a second time here.
  bool handled = false;
  Guard([&] { handled = PreviewKey(event); });
  if (!handled) QDialog::keyPressEvent(event);
}

void ZorDialog::reject() {
  Guard([this] { EscapePressed(); });
}

}  // namespace zorw
