// Message port of the batch tool: messages to stderr in UTF-8 ("\r" shown as a line break),
// questions answered from preset answers, the end of the program as ProgramEnded.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/message_port.h"

namespace zorw {

class ConsolePort : public MessagePort {
 public:
  explicit ConsolePort(std::ostream& err);
  // Answer to every question that is not the command's own confirmation.
  void SetDefaultAnswer(bool yes) { default_yes_ = yes; }
  // The next question(s) until ClearConfirmation() count as the command's own confirmation: yes.
  void SetConfirmation(bool on) { confirming_ = on; }
  // A retry question answered yes more than this many times in a row counts as no.
  void SetRetryLimit(int n) { retry_limit_ = n; }

  void ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;
  [[noreturn]] void EndProgram(int code) override;

 private:
  bool Decide(const std::string& text);
  std::ostream& err_;
  bool default_yes_ = false;
  bool confirming_ = false;
  int retry_limit_ = 3;
  std::string last_question_;
  int repeats_ = 0;
};

}  // namespace zorw
