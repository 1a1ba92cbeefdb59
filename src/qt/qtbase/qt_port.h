// The one message port of the windows: task-modal message boxes with the texts converted from
// Windows-1250 ("\r" a line break), the desktop's beep, and the end of the program as ProgramEnded,
// carried safely through Qt's event handlers and modal loops (Guarded, ExecModal).
#pragma once

#include <QString>
#include <string>

#include "platform/clock.h"
#include "platform/message_port.h"
#include "qtbase/qt_text.h"

class QDialog;

namespace zorw {

class QtMessagePort : public MessagePort {
 public:
  void ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;
  // Marks the program as ending, tells every event loop to quit and throws ProgramEnded.
  [[noreturn]] void EndProgram(int code) override;
  void ProcessEvents() override;
};

// While one lives, the Yes/No questions of the message port offer "Ne" as the default answer (the one
// Enter gives): for a question whose Yes throws away the user's work.
class DefaultAnswerNo {
 public:
  DefaultAnswerNo();
  ~DefaultAnswerNo();
  DefaultAnswerNo(const DefaultAnswerNo&) = delete;
  DefaultAnswerNo& operator=(const DefaultAnswerNo&) = delete;
};

// The real clock with the desktop's beep.
class QtClock : public SystemClock {
 public:
  void Beep() override;
};

// Set once the program has been told to end: the exit code, or -1 while it runs.
int EndingCode();
// Marks the program as ending: every open modal window is hidden (its event loop returns) and, once
// the program's main loop runs (SetEndQuitsApplication), the application is told to quit.
void MarkEnding(int code);
void SetEndQuitsApplication(bool on);
// Forgets an end (tests that run several starts in one process).
void ResetEnding();
// Throws ProgramEnded again when the program is ending (called after a nested event loop returns).
void RethrowIfEnding();
// Runs `action` inside an event handler: an end of the program raised in it is caught here, so that
// no exception crosses Qt's frames, and marked for the event loops and the caller of the modal window.
template <class F>
void Guarded(F&& action) {
  try {
    action();
  } catch (const ProgramEnded& ended) {
    MarkEnding(ended.code());
  }
}
// Runs a dialog modally; when the program ended inside it, throws ProgramEnded in the caller.
int ExecModal(QDialog& dialog);

}  // namespace zorw
