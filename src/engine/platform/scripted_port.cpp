/*
 * Stands in for the user: each box, question and program end is appended to `messages_` before
 * anything is answered or thrown, and both kinds of question draw from one shared answer queue
 * through Next.
 */
#include "platform/scripted_port.h"

namespace zorw {

Answer ScriptedPort::Next() {
  if (answers_.empty()) return fallback_;
  const Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

void ScriptedPort::ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) {
  messages_.push_back({RecordedMessage::Kind::Box, text, caption, icon});
}

bool ScriptedPort::AskYesNo(const std::string& text, const std::string& caption) {
  messages_.push_back({RecordedMessage::Kind::YesNo, text, caption, BoxIcon::Question});
  // A scripted Cancel counts as No here and still uses up one answer.
  return Next() == Answer::Yes;
}

Answer ScriptedPort::AskYesNoCancel(const std::string& text, const std::string& caption) {
  messages_.push_back({RecordedMessage::Kind::YesNoCancel, text, caption, BoxIcon::None});
  return Next();
}

void ScriptedPort::EndProgram(int code) {
  // Recorded before the throw, so whoever catches ProgramEnded finds it; it adds an empty string
  // to texts().
  messages_.push_back({RecordedMessage::Kind::End, "", "", BoxIcon::None});
  throw ProgramEnded(code);
}

std::vector<std::string> ScriptedPort::texts() const {
  std::vector<std::string> out;
  out.reserve(messages_.size());
  for (const auto& m : messages_) out.push_back(m.text);
  return out;
}

bool ScriptedPort::Saw(const std::string& part) const {
  for (const auto& m : messages_) {
    if (m.text.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zorw
