// Message port for tests: records every box and question, answers from a script, and turns the end
// of the program into ProgramEnded so that a test can catch it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/message_port.h"

namespace zorw {

struct RecordedMessage {
  enum class Kind { Box, YesNo, YesNoCancel, End } kind;
  std::string text;
  std::string caption;
  BoxIcon icon = BoxIcon::None;
};

class ScriptedPort : public MessagePort {
 public:
  // Answers are taken in order; when the script is empty, `fallback` answers.
  void Script(std::initializer_list<Answer> answers) { answers_.insert(answers_.end(), answers); }
  void SetFallback(Answer a) { fallback_ = a; }

  void ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;
  [[noreturn]] void EndProgram(int code) override;

  const std::vector<RecordedMessage>& messages() const { return messages_; }
  // Texts of all messages, in order.
  std::vector<std::string> texts() const;
  // True when some recorded text contains `part`.
  bool Saw(const std::string& part) const;
  void Clear() { messages_.clear(); }

 private:
  Answer Next();
  std::deque<Answer> answers_;
  Answer fallback_ = Answer::No;
  std::vector<RecordedMessage> messages_;
};

// Installs a ScriptedPort for the lifetime of the guard.
class ScopedPort {
 public:
  explicit ScopedPort(MessagePort& p) { SetPort(&p); }
  ~ScopedPort() { SetPort(nullptr); }
  ScopedPort(const ScopedPort&) = delete;
  ScopedPort& operator=(const ScopedPort&) = delete;
};

}  // namespace zorw
