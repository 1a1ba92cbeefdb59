// The one port through which the system talks to the user: message boxes, questions and the end of
// the program. Texts are Windows-1250. The programs install a Qt port, the batch tool a console port,
// tests a scripted port.
#pragma once

#include <exception>
#include <string>

namespace zorw {

enum class Answer { Yes, No, Cancel };
enum class BoxIcon { None, Information, Warning, Question };

// Thrown by a port's EndProgram so that the caller's frames unwind; main() turns it into an exit.
class ProgramEnded : public std::exception {
 public:
  explicit ProgramEnded(int code) : code_(code) {}
  int code() const { return code_; }
  const char* what() const noexcept override { return "Program bude ukoncen"; }

 private:
  int code_;
};

class MessagePort {
 public:
  virtual ~MessagePort() = default;
  // An OK box. Warnings are preceded by the three beeps by the caller (WarnBox), not by the port.
  virtual void ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
  virtual Answer AskYesNoCancel(const std::string& text, const std::string& caption) = 0;
  // Ends the program at once; never returns.
  [[noreturn]] virtual void EndProgram(int code) = 0;
  // Lets pending window messages be processed (a no-op outside the GUI).
  virtual void ProcessEvents() {}
};

// The installed port; a console port answering "no" until one is set.
MessagePort& Port();
// Installs a port (not owned); nullptr restores the default console port.
void SetPort(MessagePort* port);

}  // namespace zorw
