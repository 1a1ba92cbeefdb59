// The base of the shared modal dialogs: keys previewed before the controls (the dialog sees Enter and
// Esc first), tool-window frame without system buttons, and an end of the program raised inside a
// handler carried out of the modal loop to the caller instead of across Qt's frames.
#pragma once

#include <QDialog>

#include "platform/message_port.h"

class QKeyEvent;

namespace zorw {

class ZorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ZorDialog(QWidget* parent = nullptr);

 protected:
  // A key pressed anywhere in the dialog, before the control with the focus; true when handled.
  virtual bool PreviewKey(QKeyEvent* event);
  // Esc or the window being closed by the desktop; the default does nothing (the dialog stays).
  virtual void EscapePressed() {}
  // Installs the key preview on every child control; call at the end of the constructor.
  void PreviewChildren();
  // Runs the dialog modally; throws ProgramEnded in the caller when the program ended inside it.
  int Exec();
  // Runs a handler; an end of the program inside it closes the dialog and is kept for Exec.
  template <class F>
  void Guard(F&& action) {
    try {
      action();
    } catch (const ProgramEnded& ended) {
      ended_ = ended.code();
      QDialog::done(QDialog::Rejected);
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  int ended_ = -1;
};

}  // namespace zorw
