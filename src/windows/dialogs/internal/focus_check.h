// When leaving an edit counts as "leaving" for its check: a move of the focus by the user (Tab, a
// click, a shortcut, a program step), not the window losing activation to a message box or popup.
#pragma once

#include <QEvent>
#include <QFocusEvent>

namespace zorw::dlg {

// A text no edit holds: the check of a freshly filled edit has not run yet.
inline constexpr const char* kUnchecked = "\x01";

inline bool LeavesEdit(QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace zorw::dlg
